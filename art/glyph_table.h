#pragma once
// Which emoji each glyph sprite shows.
#include <array>

namespace farm {

struct GlyphSprite {
    const char* name;
    const char* glyph;  ///< UTF-8, sequences included
};

/// The animals in enumeration order, Dog first.
inline constexpr std::array<GlyphSprite, 15> kAnimalGlyphs = {{
    {"animal_dog", "🐕"},
    {"animal_cat", "🐈"},
    {"animal_sheep", "🐑"},
    {"animal_duck", "🦆"},
    {"animal_rabbit", "🐇"},
    {"animal_chicken", "🐔"},
    {"animal_pig", "🐖"},
    {"animal_cow", "🐄"},
    {"animal_horse", "🐎"},
    {"animal_hedgehop", "🦔"},
    {"animal_squirrel", "🐿️"},
    {"animal_fox", "🦊"},
    {"animal_boar", "🐗"},
    {"animal_wolf", "🐺"},
    {"animal_elk", "🫎"},
}};

/// Glyphs shown as they are.
inline constexpr std::array<GlyphSprite, 21> kPlainGlyphs = {{
    {"tractor", "🚜"},       {"saw", "🪚"},       {"trader_neutral", "😐"},
    {"trader_happy", "😄"},  {"trader_angry", "😠"}, {"trader_worried", "😟"},
    {"trader_scared", "😱"}, {"flag_en", "🇬🇧"},     {"flag_ru", "🇷🇺"},
    {"flag_es", "🇪🇸"},      {"flag_pt", "🇵🇹"},     {"music_on", "🎵"},
    {"sfx_on", "🔊"},        {"sfx_off", "🔇"},      {"coin", "🪙"},
    {"wheat", "🌾"},         {"social", "💬"},       {"mic", "🎤"},
    {"play", "▶️"},     {"check", "✅"},        {"lock", "🔒"},
}};

inline constexpr const char* kFarmerGlyph = "🧑‍🌾";
inline constexpr const char* kTraderGlyph = "🧑‍💼";
inline constexpr const char* kSawGlyph = "🪚";
inline constexpr const char* kHandGlyph = "👆";
inline constexpr const char* kMusicGlyph = "🎵";
/// Growing wheat, stages 1..3 (stage 0 is bare soil).
inline constexpr std::array<const char*, 3> kWheatGlyphs = {"🌱", "🌿", "🌾"};

}  // namespace farm
