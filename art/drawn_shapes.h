#pragma once
// Sprites drawn in code: the ground, fences, UI frames and bars, the shadow, plain white.
#include "art/pixel_canvas.h"

namespace farm {

/// 1024 × 1024 grass with patches of lighter and darker green, blades and a few flowers.
PixelCanvas DrawGround();
/// A wooden fence segment: posts and two rails, 256 × 96.
PixelCanvas DrawFence();
/// A light rounded panel with a rim, 128 × 128.
PixelCanvas DrawPanel();
/// A white rounded button with a darker lower lip, 192 × 80.
PixelCanvas DrawButton();
/// A bar along the top of the screen, rounded at the bottom, 512 × 96.
PixelCanvas DrawTopbar();
/// A dark capsule behind a progress bar, 256 × 32.
PixelCanvas DrawBarBackground();
/// A white capsule with a highlight, filled over the background, 256 × 32.
PixelCanvas DrawBarFill();
/// A soft black oval under standing things, 128 × 64.
PixelCanvas DrawShadow();
/// One white pixel.
PixelCanvas DrawWhite();
/// A tilled soil mound across the lower part of a canvas (under wheat).
void DrawSoil(PixelCanvas& canvas);

}  // namespace farm
