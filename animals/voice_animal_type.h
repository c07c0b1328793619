#pragma once
// The animal kinds that get a voice. Per-animal preference keys use the decimal value, voice file
// names the lower-case name, log lines the name as written here.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace farm {

enum class VoiceAnimalType {
    Dog = 0,
    Cat = 1,
    Sheep = 2,
    Duck = 3,
    Rabbit = 4,
    Chicken = 5,
    Pig = 6,
    Cow = 7,
    Horse = 8,
    Hedgehop = 9,
    Squirrel = 10,
    Fox = 11,
    Boar = 12,
    Wolf = 13,
    Elk = 14,
};

inline constexpr int kVoiceAnimalTypeCount = 15;

/// The enumerator names, by value.
inline constexpr std::array<std::string_view, kVoiceAnimalTypeCount> kVoiceAnimalTypeNames = {
    "Dog",   "Cat",      "Sheep",    "Duck", "Rabbit", "Chicken", "Pig", "Cow",
    "Horse", "Hedgehop", "Squirrel", "Fox",  "Boar",   "Wolf",    "Elk"};

/// True for the fifteen defined values.
constexpr bool IsDefined(VoiceAnimalType type) {
    const int v = static_cast<int>(type);
    return v >= 0 && v < kVoiceAnimalTypeCount;
}

/// "Dog", "Hedgehop"...; a value outside the enumeration reads as its decimal number ("99"), as
/// the stored type of a hand-edited preference file may be.
std::string VoiceAnimalTypeName(VoiceAnimalType type);
/// "dog", "hedgehop"...; the decimal number for a value outside the enumeration.
std::string VoiceAnimalTypeLowerName(VoiceAnimalType type);

template <class E>
struct EnumNames;

/// Names for operation arguments given by name ("Cat").
template <>
struct EnumNames<VoiceAnimalType> {
    static std::vector<std::string_view> names() {
        return {kVoiceAnimalTypeNames.begin(), kVoiceAnimalTypeNames.end()};
    }
};

}  // namespace farm
