/*
 * Measures text with the cached fonts, setting a run's style on the font just for the measurement.
 */
#include "backends/sdl/sdl_text_faces.h"

namespace farm {

int TtfStyleFlags(const TextStyle& s) {
    int flags = TTF_STYLE_NORMAL;
    if (s.italic) flags |= TTF_STYLE_ITALIC;
    if (s.underline) flags |= TTF_STYLE_UNDERLINE;
    if (s.strikethrough) flags |= TTF_STYLE_STRIKETHROUGH;
    return flags;
}

int SdlTextFaces::Width(std::string_view text, int pixelSize, bool bold, const TextStyle& style) {
    TTF_Font* font = fonts_.Get(pixelSize, bold);
    if (!font || text.empty()) return 0;
    text_.assign(text);
    // The cache hands the same font to others, so the style must go back to normal before
    // returning, also when measuring fails and the width becomes 0.
    TTF_SetFontStyle(font, TtfStyleFlags(style));
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, text_.c_str(), &w, &h) != 0) w = 0;
    TTF_SetFontStyle(font, TTF_STYLE_NORMAL);
    return w;
}

int SdlTextFaces::LineSkip(int pixelSize, bool bold) {
    TTF_Font* font = fonts_.Get(pixelSize, bold);
    return font ? TTF_FontLineSkip(font) : 0;
}

}  // namespace farm
