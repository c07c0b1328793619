#pragma once
// The farm's buildings, each drawn to fill the canvas it is given (sizes in art/drawn_pieces.cpp),
// standing on the bottom edge of the picture.
#include "art/pixel_canvas.h"

namespace farm {

/// The farmhouse: cream walls, a blue roof with a chimney, windows with flower boxes.
void DrawHouse(PixelCanvas& c);
/// The animal shop: a wooden counter under a red and white awning, with a paw sign.
void DrawShopStall(PixelCanvas& c);
/// The trader's stall: a counter under a blue and yellow awning, sacks of wheat on it.
void DrawTraderStall(PixelCanvas& c);
/// The barn at `level` 1 (a broken grey shed) to 5 (a grand red barn with a silo).
void DrawBarn(PixelCanvas& c, int level);

}  // namespace farm
