#pragma once
// The sprites made from emoji glyphs: the animals and their talking pictures, the farmer and the
// trader on drawn legs, the wheat stages on soil, icons, flags, the golden saw and the interact
// button's hand. SDL_ttf is not shared between threads: one maker works on one thread.
#include <string>
#include <string_view>
#include <vector>

#include "art/art_cache.h"
#include "art/emoji_font.h"
#include "art/pixel_canvas.h"
#include "platform/log.h"

namespace farm {

class GlyphPictures {
  public:
    explicit GlyphPictures(Log& log) : log_(log), emoji_(log) {}

    /// Appends every glyph sprite to `out`.
    void Make(std::vector<ArtPicture>& out);
    /// False when some glyph came out as a placeholder (such art is not cached).
    bool complete() const { return complete_; }

    /// The names Make gives, in its order.
    static std::vector<std::string> Names();

  private:
    PixelCanvas Glyph(const char* name, const char* glyph);
    void PasteGlyph(PixelCanvas& c, std::string_view name, const char* glyph, float x, float y,
                    float w, float h);
    void Add(std::string name, const PixelCanvas& c, float ppu = 128);

    void Animals();
    void People();
    void Wheat();
    void Icons();

    Log& log_;
    EmojiFont emoji_;
    std::vector<ArtPicture>* out_ = nullptr;
    bool complete_ = true;
};

}  // namespace farm
