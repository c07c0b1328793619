#pragma once
// Marks drawn over glyphs: the talking animal's speech mark, the "off" strike, the farmer's
// boots, and the plain disc that stands in for a glyph when no colour emoji font works.
#include <string_view>

#include "art/pixel_canvas.h"

namespace farm {

/// A speech bubble with three dots at the top right.
void AddSpeechMark(PixelCanvas& canvas);
/// A red diagonal bar with a white edge across the whole canvas.
void AddStrike(PixelCanvas& canvas);
/// Legs and boots under a bust in the lower `legHeight` pixels; `step` -1, 0 or 1 moves one
/// foot forward and the other back.
void AddLegs(PixelCanvas& canvas, int legHeight, int step);
/// A disc in a colour of its own for each name, with a darker rim.
void DrawPlaceholder(PixelCanvas& canvas, std::string_view name);

}  // namespace farm
