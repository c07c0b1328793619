#pragma once
// Sprites drawn in code: the ground, UI frames and bars, the shadow, plain white. Each
// fills the canvas it is given; the sizes are in art/drawn_pieces.cpp.
#include "art/pixel_canvas.h"

namespace farm {

/// A tile of 16 × 16 world units of grass: patches of lighter and darker green, tufts, clover
/// and a few daisies; opaque, and it repeats without a seam.
void DrawGround(PixelCanvas& c);
/// A light rounded panel with a rim.
void DrawPanel(PixelCanvas& c);
/// A white rounded button with a darker lower lip.
void DrawButton(PixelCanvas& c);
/// A bar along the top of the screen, rounded at the bottom.
void DrawTopbar(PixelCanvas& c);
/// A dark capsule behind a progress bar.
void DrawBarBackground(PixelCanvas& c);
/// A white capsule with a highlight, filled over the background.
void DrawBarFill(PixelCanvas& c);
/// A soft black oval under standing things.
void DrawShadow(PixelCanvas& c);
/// Plain white.
void DrawWhite(PixelCanvas& c);
/// A tilled soil mound across the lower part of a canvas (under wheat).
void DrawSoil(PixelCanvas& canvas);

}  // namespace farm
