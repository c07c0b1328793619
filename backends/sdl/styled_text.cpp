/*
 * Draws styled runs of text into one new surface. The layout breaks the runs into lines of placed
 * pieces, measured with the same font cache that then renders them, so widths and glyphs agree.
 * Each piece is rendered alone in its own style and colour, then copied to its place.
 */
#include "backends/sdl/styled_text.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "backends/sdl/sdl_text_faces.h"
#include "engine/text_lines.h"

namespace farm {

namespace {

// Clamped first, so 1.2 gives 255 instead of wrapping; 0.5 gives 127.5, rounded to 128.
Uint8 Channel(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

SDL_Color RunColour(const TextStyle& style) {
    Color c = style.hasColor ? style.color : Color{};
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a * style.alpha)};
}

}  // namespace

SurfacePtr RenderStyledRuns(FontCache& fonts, const std::vector<TextRun>& runs, int pixelSize,
                            bool bold, int wrapWidth, TextAlign align) {
    StyledTextScratch scratch;
    return RenderStyledRuns(fonts, runs, pixelSize, bold, wrapWidth, align, scratch);
}

SurfacePtr RenderStyledRuns(FontCache& fonts, const std::vector<TextRun>& runs, int pixelSize,
                            bool bold, int wrapWidth, TextAlign align, StyledTextScratch& work) {
    SdlTextFaces faces(fonts);
    TextLines& layout = work.layout;
    std::string& scratch = work.piece;
    std::string& shown = work.shown;
    if (!layout.LayOut(runs, pixelSize, bold, wrapWidth, faces)) return nullptr;
    const int width = layout.width(), height = layout.height();
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!out) return nullptr;
    // Clear pixels are white, not black, so that smooth scaling does not darken the glyphs' edges.
    SDL_FillRect(out.get(), nullptr, SDL_MapRGBA(out->format, 255, 255, 255, 0));
    int y = 0;
    for (const TextLines::Line& line : layout.lines()) {
        // In a width of 100, a line of 60 starts at 0, 40 or, centred, 20.
        int x0 = align == TextAlign::Left    ? 0
                 : align == TextAlign::Right ? width - line.width
                                             : (width - line.width) / 2;
        for (size_t i = line.first; i < line.first + line.count; ++i) {
            const TextLines::Piece& p = layout.pieces()[i];
            shown.assign(TextLines::PieceText(runs, p, scratch));
            if (shown.empty()) continue;
            TTF_Font* font = fonts.Get(p.pixelSize, p.bold);
            if (!font) continue;
            const TextStyle& style = runs[p.run].style;
            TTF_SetFontStyle(font, TtfStyleFlags(style));
            SurfacePtr glyphs(TTF_RenderUTF8_Blended(font, shown.c_str(), RunColour(style)));
            // Reset before the null check, so a failed render leaves no style on the cached font.
            TTF_SetFontStyle(font, TTF_STYLE_NORMAL);
            if (!glyphs) continue;
            // Pieces do not overlap: copy their pixels, alpha included, without blending.
            SDL_SetSurfaceBlendMode(glyphs.get(), SDL_BLENDMODE_NONE);
            // Pieces share the line's bottom edge: one 20 high in a line of 30 starts 10 lower.
            SDL_Rect dst{x0 + p.x, y + (line.height - p.height), glyphs->w, glyphs->h};
            SDL_BlitSurface(glyphs.get(), nullptr, out.get(), &dst);
        }
        y += line.height;
    }
    return out;
}

}  // namespace farm
