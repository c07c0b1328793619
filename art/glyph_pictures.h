#pragma once
// The sprites made from emoji glyphs: the animals and their talking pictures, the farmer and the
// trader on drawn legs, the wheat stages on soil, icons, flags, the golden saw and the interact
// button's hand. SDL_ttf is not shared between threads: one maker works on one thread.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "art/art_cache.h"
#include "art/emoji_font.h"
#include "art/pixel_canvas.h"
#include "platform/log.h"

namespace farm {

class GlyphPictures {
  public:
    /// The work comes in this many parts of about the same size, for as many threads.
    static constexpr int kParts = 5;

    explicit GlyphPictures(EmojiFont font) : emoji_(std::move(font)) {}

    /// Appends the sprites of `part` (0 .. kParts - 1) to `out`.
    void Make(int part, std::vector<ArtPicture>& out);
    /// False when some glyph came out as a placeholder (such art is not cached).
    bool complete() const { return complete_; }
    /// What went wrong, for the caller's thread to log.
    const std::vector<std::string>& warnings() const { return warnings_; }

    /// The names Make gives, in its order.
    static std::vector<std::string> Names();

  private:
    PixelCanvas Glyph(const char* name, const char* glyph);
    void PasteGlyph(PixelCanvas& c, std::string_view name, const char* glyph, float x, float y,
                    float w, float h);
    void Add(std::string name, const PixelCanvas& c, float ppu = 128);

    void Animals(size_t from, size_t to);
    void People();
    void Wheat();
    void Icons(size_t from, size_t to);
    void Marked();

    EmojiFont emoji_;
    std::vector<std::string> warnings_;
    std::vector<ArtPicture>* out_ = nullptr;
    bool complete_ = true;
};

}  // namespace farm
