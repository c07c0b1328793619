#pragma once
// The farm's scenery, each drawn to fill the canvas it is given (sizes in art/drawn_pieces.cpp).
#include "art/pixel_canvas.h"

namespace farm {

/// A soft-edged tile of packed earth with pebbles; tiles or stretches into a path.
void DrawPath(PixelCanvas& c);
/// A fence segment running across: two rails on three posts.
void DrawFenceH(PixelCanvas& c);
/// A fence segment running up and down the screen.
void DrawFenceV(PixelCanvas& c);
/// A pond in a grassy bank, with lily pads and stones.
void DrawPond(PixelCanvas& c);
/// An apple tree with a round crown, standing on its shadow.
void DrawTree(PixelCanvas& c);
/// A round berry bush.
void DrawBush(PixelCanvas& c);
/// One pink flower on a stem (it sways and pulses in the scene).
void DrawFlower(PixelCanvas& c);
/// A grey rock.
void DrawRock(PixelCanvas& c);
/// A smiling sun with rays (it turns in the scene).
void DrawSun(PixelCanvas& c);
/// A wooden sign on a post with an arrow.
void DrawSign(PixelCanvas& c);

}  // namespace farm
