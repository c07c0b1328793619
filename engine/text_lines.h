#pragma once
// Line breaking of styled text runs, shared by the renderer that draws labels and the measurers
// that size boxes to them: both see the same lines. Words go to the next line when they pass the
// wrap width; blanks at the end of a line take no room. Buffers are kept between layouts, so a
// layout of a known shape does not allocate.
#include <string>
#include <string_view>
#include <vector>

#include "platform/rich_text.h"
#include "platform/text_metrics.h"

namespace farm {

/// Canvas units at `scale` pixels per unit as whole pixels, as labels are drawn; 0 for
/// values that are not finite or not positive, at most 100000.
int TextPixels(float units, float scale);

/// Glyph metrics of the faces text is set in, in whole pixels.
class TextFaces {
  public:
    virtual ~TextFaces() = default;
    /// False when no face of that size and weight can be had: nothing is laid out then.
    virtual bool Available(int pixelSize, bool bold) = 0;
    /// Advance width of `text` (one line, no breaks).
    virtual int Width(std::string_view text, int pixelSize, bool bold, const TextStyle& style) = 0;
    /// Height of one line.
    virtual int LineSkip(int pixelSize, bool bold) = 0;
};

class TextLines {
  public:
    /// A word with the blanks after it (none at a line's end), in one run's face.
    struct Piece {
        size_t run = 0;
        size_t begin = 0, end = 0;  ///< bytes of the run's text
        int pixelSize = 0;
        bool bold = false;
        int x = 0, width = 0, height = 0;
    };
    struct Line {
        size_t first = 0, count = 0;  ///< its pieces
        int width = 0, height = 0;
    };

    /// Lays `runs` out for a label of `pixelSize` and weight `bold` (the runs' tags add to it),
    /// wrapping at `wrapWidth` pixels (0: only at "\n"). False when a face is missing or nothing
    /// shows.
    bool LayOut(const std::vector<TextRun>& runs, int pixelSize, bool bold, int wrapWidth,
                TextFaces& faces);

    const std::vector<Line>& lines() const { return lines_; }
    const std::vector<Piece>& pieces() const { return pieces_; }
    int width() const { return width_; }
    int height() const { return height_; }

    /// The piece's text as drawn: an inline sprite mark shows as a blank. May point into
    /// `scratch`.
    static std::string_view PieceText(const std::vector<TextRun>& runs, const Piece& piece,
                                      std::string& scratch);

  private:
    void Place(const std::vector<TextRun>& runs, size_t run, size_t begin, size_t end, int size,
               bool bold, TextFaces& faces);
    void Break(int lineSkip);
    void TrimLineEnd(const std::vector<TextRun>& runs, Line& line, TextFaces& faces);

    int wrap_ = 0;
    std::vector<Line> lines_;
    std::vector<Piece> pieces_;
    std::string scratch_;
    int width_ = 0, height_ = 0;
};

/// The request's text laid out in `faces`, in canvas units, as a label of that size draws it;
/// `runs` and `lines` are the caller's kept buffers. Empty when nothing shows.
TextExtent MeasureLaidOut(const TextMeasureRequest& request, TextFaces& faces,
                          std::vector<TextRun>& runs, TextLines& lines);

}  // namespace farm
