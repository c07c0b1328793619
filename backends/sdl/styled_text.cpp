#include "backends/sdl/styled_text.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

namespace farm {

namespace {

struct Piece {
    std::string text;
    TTF_Font* font = nullptr;
    int style = TTF_STYLE_NORMAL;
    SDL_Color color{255, 255, 255, 255};
    int x = 0, width = 0, height = 0;
};

struct Line {
    std::vector<Piece> pieces;
    int width = 0, height = 0;
};

Uint8 Channel(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

int StyleFlags(const TextStyle& s) {
    int flags = TTF_STYLE_NORMAL;
    if (s.italic) flags |= TTF_STYLE_ITALIC;
    if (s.underline) flags |= TTF_STYLE_UNDERLINE;
    if (s.strikethrough) flags |= TTF_STYLE_STRIKETHROUGH;
    return flags;
}

int Measure(TTF_Font* font, int style, const std::string& text) {
    TTF_SetFontStyle(font, style);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) w = 0;
    TTF_SetFontStyle(font, TTF_STYLE_NORMAL);
    return w;
}

// Lays runs out in lines: words go to the next line when they pass the wrap width.
class Layout {
  public:
    Layout(int wrapWidth) : wrap_(wrapWidth) { lines_.emplace_back(); }

    void Add(std::string_view text, TTF_Font* font, int style, SDL_Color color) {
        size_t i = 0;
        while (i < text.size()) {
            if (text[i] == '\n') {
                Break(font);
                ++i;
                continue;
            }
            // A word with the blanks after it.
            size_t end = text.find_first_of(" \n", i);
            if (end == std::string_view::npos) end = text.size();
            while (end < text.size() && text[end] == ' ') ++end;
            Place(std::string(text.substr(i, end - i)), font, style, color);
            i = end;
        }
    }
    std::vector<Line>& lines() { return lines_; }

  private:
    void Place(std::string word, TTF_Font* font, int style, SDL_Color color) {
        // The inline sprite mark is left blank.
        constexpr std::string_view kMark = "\xEF\xBF\xBC";
        if (word.find(kMark) != std::string::npos) {
            std::string shown;
            for (size_t i = 0; i < word.size();) {
                if (std::string_view(word).substr(i, kMark.size()) == kMark) {
                    shown += ' ';
                    i += kMark.size();
                } else {
                    shown += word[i++];
                }
            }
            word = std::move(shown);
        }
        int w = Measure(font, style, word);
        Line* line = &lines_.back();
        if (wrap_ > 0 && line->width > 0 && line->width + w > wrap_) {
            Break(font);
            line = &lines_.back();
        }
        Piece p;
        p.text = std::move(word);
        p.font = font;
        p.style = style;
        p.color = color;
        p.x = line->width;
        p.width = w;
        p.height = TTF_FontLineSkip(font);
        line->width += w;
        line->height = std::max(line->height, p.height);
        line->pieces.push_back(std::move(p));
    }
    void Break(TTF_Font* font) {
        Line& line = lines_.back();
        if (line.height == 0) line.height = TTF_FontLineSkip(font);
        lines_.emplace_back();
    }

    int wrap_;
    std::vector<Line> lines_;
};

}  // namespace

SurfacePtr RenderStyledRuns(FontCache& fonts, const std::vector<TextRun>& runs, int pixelSize,
                            bool bold, int wrapWidth, TextAlign align) {
    Layout layout(wrapWidth);
    for (const TextRun& run : runs) {
        int size = static_cast<int>(std::lround(pixelSize * run.style.sizeScale));
        TTF_Font* font = fonts.Get(size, bold || run.style.bold);
        if (!font) return nullptr;
        Color c = run.style.hasColor ? run.style.color : Color{};
        SDL_Color color{Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a * run.style.alpha)};
        layout.Add(run.text, font, StyleFlags(run.style), color);
    }
    std::vector<Line>& lines = layout.lines();
    while (!lines.empty() && lines.back().pieces.empty() && lines.back().height == 0)
        lines.pop_back();
    int width = 0, height = 0;
    for (Line& line : lines) {
        // Blanks at the end of a line take no room.
        if (!line.pieces.empty()) {
            Piece& last = line.pieces.back();
            size_t keep = last.text.find_last_not_of(' ');
            std::string trimmed = keep == std::string::npos ? "" : last.text.substr(0, keep + 1);
            if (trimmed.size() != last.text.size()) {
                int w = Measure(last.font, last.style, trimmed);
                line.width -= last.width - w;
                last.width = w;
                last.text = std::move(trimmed);
            }
        }
        width = std::max(width, line.width);
        height += line.height;
    }
    if (width <= 0 || height <= 0) return nullptr;
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!out) return nullptr;
    SDL_FillRect(out.get(), nullptr, SDL_MapRGBA(out->format, 255, 255, 255, 0));
    int y = 0;
    for (const Line& line : lines) {
        int x0 = align == TextAlign::Left    ? 0
                 : align == TextAlign::Right ? width - line.width
                                             : (width - line.width) / 2;
        for (const Piece& p : line.pieces) {
            if (p.text.empty()) continue;
            TTF_SetFontStyle(p.font, p.style);
            SurfacePtr glyphs(TTF_RenderUTF8_Blended(p.font, p.text.c_str(), p.color));
            TTF_SetFontStyle(p.font, TTF_STYLE_NORMAL);
            if (!glyphs) continue;
            // Pieces do not overlap: copy their pixels, alpha included, without blending.
            SDL_SetSurfaceBlendMode(glyphs.get(), SDL_BLENDMODE_NONE);
            SDL_Rect dst{x0 + p.x, y + (line.height - p.height), glyphs->w, glyphs->h};
            SDL_BlitSurface(glyphs.get(), nullptr, out.get(), &dst);
        }
        y += line.height;
    }
    return out;
}

}  // namespace farm
