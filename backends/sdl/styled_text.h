#pragma once
// Draws styled runs of rich text into one white-on-clear surface: each run in its face, size and
// colour, lines broken at "\n" and, with a wrap width, between words.
#include <string>
#include <vector>

#include "backends/sdl/font_cache.h"
#include "backends/sdl/sdl_handles.h"
#include "engine/text_lines.h"
#include "platform/rich_text.h"

namespace farm {

enum class TextAlign { Left, Center, Right };

/// What laying out and drawing a text works in, kept by a caller that draws many so that a
/// text drawn once its buffers have grown touches no heap.
struct StyledTextScratch {
    TextLines layout;
    std::string piece, shown;
};

/// nullptr when nothing is drawn (no runs, no font). `pixelSize` is the label's size; `bold` its
/// own weight, under the runs' tags.
SurfacePtr RenderStyledRuns(FontCache& fonts, const std::vector<TextRun>& runs, int pixelSize,
                            bool bold, int wrapWidth, TextAlign align, StyledTextScratch& scratch);
SurfacePtr RenderStyledRuns(FontCache& fonts, const std::vector<TextRun>& runs, int pixelSize,
                            bool bold, int wrapWidth, TextAlign align);

}  // namespace farm
