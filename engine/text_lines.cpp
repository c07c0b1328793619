/*
 * Breaks styled runs into lines of placed pieces, in whole pixels, and sums up the block's size.
 * LayOut cuts runs into words, Place measures a word and puts it on the open line or a new one,
 * and Break closes a line. After the last run TrimLineEnd drops blanks at line ends and the totals
 * are taken. Place and Break rely on lines_ holding an open last line, which LayOut adds before
 * the first run.
 */
#include "engine/text_lines.h"

#include <algorithm>
#include <cmath>

namespace farm {

namespace {

constexpr std::string_view kMark = "\xEF\xBF\xBC";  // an inline sprite: left blank

}  // namespace

int TextPixels(float units, float scale) {
    const float pixels = units * scale;
    if (!std::isfinite(pixels) || !(pixels > 0)) return 0;
    // Capped before rounding, so the conversion to int cannot overflow. A small positive size can
    // still give 0: 0.4 units at scale 1 round to 0, which callers have to expect.
    return static_cast<int>(std::lround(std::min(pixels, 100000.0f)));
}

std::string_view TextLines::PieceText(const std::vector<TextRun>& runs, const Piece& piece,
                                      std::string& scratch) {
    std::string_view text =
        std::string_view(runs[piece.run].text).substr(piece.begin, piece.end - piece.begin);
    // Without a mark the view points into the run; otherwise it points into scratch, where the
    // next call with the same buffer overwrites it.
    if (text.find(kMark) == std::string_view::npos) return text;
    scratch.clear();
    for (size_t i = 0; i < text.size();) {
        if (text.substr(i, kMark.size()) == kMark) {
            scratch += ' ';
            i += kMark.size();
        } else {
            scratch += text[i++];
        }
    }
    return scratch;
}

bool TextLines::LayOut(const std::vector<TextRun>& runs, int pixelSize, bool bold, int wrapWidth,
                       TextFaces& faces) {
    wrap_ = wrapWidth;
    lines_.clear();
    pieces_.clear();
    lines_.emplace_back();
    width_ = height_ = 0;
    for (size_t r = 0; r < runs.size(); ++r) {
        const TextRun& run = runs[r];
        const int size = std::max(1, TextPixels(float(pixelSize), run.style.sizeScale));
        const bool runBold = bold || run.style.bold;
        if (!faces.Available(size, runBold)) return false;
        const std::string_view text = run.text;
        size_t i = 0;
        while (i < text.size()) {
            if (text[i] == '\n') {
                Break(faces.LineSkip(size, runBold));
                ++i;
                continue;
            }
            // A piece holds at least one byte, so the loop moves on: "ab  cd" gives "ab  " and
            // "cd", and leading blanks form a piece of their own.
            size_t end = text.find_first_of(" \n", i);
            if (end == std::string_view::npos) end = text.size();
            while (end < text.size() && text[end] == ' ') ++end;
            Place(runs, r, i, end, size, runBold, faces);
            i = end;
        }
    }
    // A final "\n" leaves an empty line of height 0, dropped here: "a\n" is one line, "a\n\n" two.
    while (!lines_.empty() && lines_.back().count == 0 && lines_.back().height == 0)
        lines_.pop_back();
    for (Line& line : lines_) {
        TrimLineEnd(runs, line, faces);
        width_ = std::max(width_, line.width);
        height_ += line.height;
    }
    return width_ > 0 && height_ > 0;
}

void TextLines::Place(const std::vector<TextRun>& runs, size_t run, size_t begin, size_t end,
                      int size, bool bold, TextFaces& faces) {
    Piece p;
    p.run = run;
    p.begin = begin;
    p.end = end;
    p.pixelSize = size;
    p.bold = bold;
    p.width = faces.Width(PieceText(runs, p, scratch_), size, bold, runs[run].style);
    p.height = faces.LineSkip(size, bold);
    // A line of width 0 takes a piece however wide it is, so a long word gets no blank line before
    // it. With wrap 100 and width 70, a piece of 30 stays and one of 31 moves down.
    if (wrap_ > 0 && lines_.back().width > 0 && lines_.back().width + p.width > wrap_)
        Break(p.height);
    Line& line = lines_.back();
    if (line.count == 0) line.first = pieces_.size();
    p.x = line.width;
    line.width += p.width;
    line.height = std::max(line.height, p.height);
    ++line.count;
    pieces_.push_back(p);
}

void TextLines::Break(int lineSkip) {
    Line& line = lines_.back();
    // A line without pieces takes the height of the current face, so blank lines keep their room.
    if (line.height == 0) line.height = lineSkip;
    lines_.emplace_back();
    lines_.back().first = pieces_.size();
}

void TextLines::TrimLineEnd(const std::vector<TextRun>& runs, Line& line, TextFaces& faces) {
    if (line.count == 0) return;
    Piece& last = pieces_[line.first + line.count - 1];
    const std::string_view text = runs[last.run].text;
    size_t end = last.end;
    while (end > last.begin && text[end - 1] == ' ') --end;
    if (end == last.end) return;
    last.end = end;
    const int w = end == last.begin ? 0
                                    : faces.Width(PieceText(runs, last, scratch_), last.pixelSize,
                                                  last.bold, runs[last.run].style);
    // Needs the old last.width, so it comes before the update: a piece cut from 48 to 40 takes 8
    // off the line.
    line.width -= last.width - w;
    last.width = w;
}

TextExtent MeasureLaidOut(const TextMeasureRequest& request, TextFaces& faces,
                          std::vector<TextRun>& runs, TextLines& lines) {
    const float scale = request.scale;
    if (!(scale > 0) || !std::isfinite(scale)) return {};
    // Sizes as the label renderer rounds them.
    const int pixelSize = TextPixels(request.fontSize, scale);
    const int wrap = TextPixels(request.wrapWidth, scale);
    if (pixelSize < 1) return {};
    ParseRichText(request.text, request.fontSize > 0 ? request.fontSize : float(pixelSize), runs);
    if (runs.empty() || !lines.LayOut(runs, pixelSize, request.bold, wrap, faces)) return {};
    return {lines.width() / scale, lines.height() / scale, static_cast<int>(lines.lines().size())};
}

}  // namespace farm
