#pragma once
// The per-animal preference keys of the animals on the farm: a fixed prefix followed by the
// decimal value of the animal kind ("VA_ANIMAL_NAME_0" is the dog's name).
#include <string>
#include <string_view>

#include "animals/voice_animal_type.h"
#include "platform/math.h"

namespace farm::animal_keys {

inline constexpr const char* kSaved = "VA_ANIMAL_SAVED_";
inline constexpr const char* kName = "VA_ANIMAL_NAME_";
inline constexpr const char* kInterval = "VA_ANIMAL_INTERVAL_";
inline constexpr const char* kMoney = "VA_ANIMAL_MONEY_";
inline constexpr const char* kVoicePath = "VA_ANIMAL_VOICE_PATH_";
inline constexpr const char* kNextRewardTicks = "VA_ANIMAL_NEXT_REWARD_TICKS_";
inline constexpr const char* kSpawnHas = "VA_SPAWN_HAS_";
inline constexpr const char* kSpawnPos = "VA_SPAWN_POS_";
inline constexpr const char* kSpawnRot = "VA_SPAWN_ROT_";

inline std::string Key(const char* prefix, VoiceAnimalType type) {
    return prefix + std::to_string(static_cast<int>(type));
}

/// "x;y;z" in the invariant float text.
std::string FormatPosition(Vec3 v);
/// "x;y;z;w".
std::string FormatRotation(Quat q);
/// Exactly three finite numbers between ';' (blanks, sign, exponent allowed); false otherwise.
bool TryParsePosition(std::string_view text, Vec3& out);
/// Exactly four finite numbers, not all zero; the quaternion comes back at unit length.
bool TryParseRotation(std::string_view text, Quat& out);

}  // namespace farm::animal_keys
