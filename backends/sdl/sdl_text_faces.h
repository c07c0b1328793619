#pragma once
// Glyph metrics of the fonts in a font cache, for laying text out as SDL_ttf draws it.
#include <string>

#include "backends/sdl/font_cache.h"
#include "engine/text_lines.h"

namespace farm {

/// TTF style flags of a run (italic, underline, strikethrough; bold is a face of its own).
int TtfStyleFlags(const TextStyle& style);

class SdlTextFaces final : public TextFaces {
  public:
    explicit SdlTextFaces(FontCache& fonts) : fonts_(fonts) {}
    bool Available(int pixelSize, bool bold) override { return fonts_.Get(pixelSize, bold); }
    int Width(std::string_view text, int pixelSize, bool bold, const TextStyle& style) override;
    int LineSkip(int pixelSize, bool bold) override;

  private:
    FontCache& fonts_;
    std::string text_;  // SDL_ttf reads terminated strings; kept between calls
};

}  // namespace farm
