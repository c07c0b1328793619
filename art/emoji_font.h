#pragma once
// Colour emoji glyphs from Noto Color Emoji through SDL_ttf. The font holds one bitmap strike,
// so it opens at that size only.
#include <string>

#include "backends/sdl/font_cache.h"
#include "backends/sdl/sdl_handles.h"
#include "platform/log.h"

namespace farm {

class EmojiFont {
  public:
    static constexpr int kStrikeSize = 109;
    static constexpr const char* kDefaultPath = kDebianEmojiFont;

    /// Opens the font and checks that it gives colour; a warning when it does not.
    explicit EmojiFont(Log& log, const std::string& path = kDefaultPath);
    /// The same font opened once more, for another thread (SDL_ttf fonts are not shared between
    /// threads); takes this font's colour check instead of probing again. Open and close fonts
    /// on one thread only.
    EmojiFont Reopen(Log& log) const;
    /// Colour glyphs can be rendered.
    bool available() const { return available_; }
    /// The glyph (or sequence) in colour; nullptr when unavailable or SDL_ttf fails.
    SurfacePtr Render(const char* utf8) const;

  private:
    EmojiFont() = default;
    std::string path_;
    FontPtr font_;
    bool available_ = false;
};

/// True when some visible pixel of `surface` is clearly coloured, not grey.
bool HasColour(const SDL_Surface* surface);

}  // namespace farm
