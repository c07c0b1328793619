/*
 * Opens the emoji font, proves with one test glyph that it yields colour, and renders glyphs as
 * surfaces. The result is kept in available_, and while that is false Render returns null, so
 * callers need another way to draw.
 */
#include "art/emoji_font.h"

#include <cstdlib>

namespace farm {

bool HasColour(const SDL_Surface* surface) {
    if (!surface) return false;
    // RGBA32 fixes the byte order as red, green, blue, alpha on any machine, which the indices
    // into p below rely on.
    SurfacePtr rgba(
        SDL_ConvertSurfaceFormat(const_cast<SDL_Surface*>(surface), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) return false;
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            const uint8_t* p = row + x * 4;
            // Mostly opaque pixels count when neighbouring channels differ by more than 40: (200,
            // 150, 150) does, (200, 170, 140) does not.
            if (p[3] > 128 && (std::abs(p[0] - p[1]) > 40 || std::abs(p[1] - p[2]) > 40))
                return true;
        }
    }
    return false;
}

EmojiFont::EmojiFont(Log& log, const std::string& path)
    : path_(path), font_(TTF_OpenFont(path.c_str(), kStrikeSize)) {
    if (!font_) {
        log.Warning("Art: cannot open the emoji font " + path + " (" + TTF_GetError() +
                    "); drawing plain shapes instead");
        return;
    }
    // A build of SDL_ttf without colour bitmap support renders the glyphs grey or not at all.
    SurfacePtr probe(TTF_RenderUTF8_Blended(font_.get(), "\xF0\x9F\x8C\xBE", {255, 255, 255, 255}));
    // A failed render gives a null probe, which HasColour reports as no colour.
    available_ = HasColour(probe.get());
    if (!available_)
        log.Warning("Art: the emoji font gives no colour glyphs; drawing plain shapes instead");
}

EmojiFont EmojiFont::Reopen(Log& log) const {
    EmojiFont other;
    other.path_ = path_;
    // The earlier probe's verdict is reused, so no second test glyph is drawn.
    if (!available_) return other;
    other.font_.reset(TTF_OpenFont(path_.c_str(), kStrikeSize));
    other.available_ = other.font_ != nullptr;
    if (!other.font_)
        log.Warning("Art: cannot open the emoji font " + path_ + " again (" + TTF_GetError() +
                    "); drawing plain shapes instead");
    return other;
}

SurfacePtr EmojiFont::Render(const char* utf8) const {
    if (!available_) return nullptr;
    return SurfacePtr(TTF_RenderUTF8_Blended(font_.get(), utf8, {255, 255, 255, 255}));
}

}  // namespace farm
