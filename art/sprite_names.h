#pragma once
// Names of the sprites the art layer makes, as scenes ask the SpriteLibrary for them.
// Glyph sprites are about 1 world unit across (128 pixels per unit), pivot in the centre.
#include <array>
#include <string>

namespace farm::sprite_names {

/// Animal kinds in enumeration order (Dog = 0 ... Elk = 14), lower case.
inline constexpr std::array<const char*, 15> kAnimalKinds = {
    "dog",   "cat",      "sheep",    "duck", "rabbit", "chicken", "pig", "cow",
    "horse", "hedgehop", "squirrel", "fox",  "boar",   "wolf",    "elk"};

/// "animal_dog" for Dog; empty for a kind out of range.
inline std::string Animal(int kind) {
    if (kind < 0 || kind >= static_cast<int>(kAnimalKinds.size())) return {};
    return std::string("animal_") + kAnimalKinds[kind];
}
/// The animal with its mouth open / a speech mark: "animal_dog_talk".
inline std::string AnimalTalk(int kind) {
    std::string base = Animal(kind);
    return base.empty() ? base : base + "_talk";
}

inline constexpr const char* kFarmer = "farmer";
inline constexpr const char* kFarmerWalk1 = "farmer_walk1";
inline constexpr const char* kFarmerWalk2 = "farmer_walk2";

/// Wheat growth stages: soil, sprout, young, ripe.
inline constexpr std::array<const char*, 4> kWheatStages = {"wheat_0", "wheat_1", "wheat_2",
                                                            "wheat_3"};
inline constexpr const char* kTractor = "tractor";
/// Barn levels 1..3.
inline constexpr std::array<const char*, 3> kBarnLevels = {"barn_1", "barn_2", "barn_3"};
inline constexpr const char* kSaw = "saw";

inline constexpr const char* kTraderNeutral = "trader_neutral";
inline constexpr const char* kTraderHappy = "trader_happy";
inline constexpr const char* kTraderAngry = "trader_angry";
inline constexpr const char* kTraderWorried = "trader_worried";
inline constexpr const char* kTraderScared = "trader_scared";

inline constexpr const char* kFlagEn = "flag_en";
inline constexpr const char* kFlagRu = "flag_ru";
inline constexpr const char* kFlagEs = "flag_es";
inline constexpr const char* kFlagPt = "flag_pt";

inline constexpr const char* kMusicOn = "music_on";
inline constexpr const char* kMusicOff = "music_off";
inline constexpr const char* kSfxOn = "sfx_on";
inline constexpr const char* kSfxOff = "sfx_off";
inline constexpr const char* kCoin = "coin";
inline constexpr const char* kWheat = "wheat";
inline constexpr const char* kSocial = "social";
inline constexpr const char* kMic = "mic";
inline constexpr const char* kPlay = "play";
inline constexpr const char* kCheck = "check";
inline constexpr const char* kLock = "lock";

/// Drawn shapes. The ground is a seamless tile of 16 × 16 world units; UI shapes are white or light
/// so that an Image colour tints them.
inline constexpr const char* kGround = "ground";
inline constexpr const char* kFence = "fence";
inline constexpr const char* kPanel = "panel";
inline constexpr const char* kButton = "button";
inline constexpr const char* kTopbar = "topbar";
inline constexpr const char* kBarBg = "bar_bg";
inline constexpr const char* kBarFill = "bar_fill";
inline constexpr const char* kShadow = "shadow";
inline constexpr const char* kWhite = "white";

/// Farm pieces the world places, drawn with cairo (the trader, the golden saw and the interact
/// button are glyphs on drawn parts). Size in world units is the scene's choice; the pictures'
/// sizes are in art/drawn_pieces.cpp.
inline constexpr std::array<const char*, 28> kFarmPieces = {
    "path",      "fence_v",   "pond",     "house",         "tree",          "bush",
    "flower",    "rock",      "sun",      "sign",          "shop_stall",    "trader_stall",
    "trader",    "barn_4",    "barn_5",   "tractor_1",     "tractor_2",     "tractor_3",
    "tractor_4", "tractor_5", "interact", "joystick_base", "joystick_knob", "arrow",
    "plank",     "sawdust",   "saw_gold", "pointer"};

}  // namespace farm::sprite_names
