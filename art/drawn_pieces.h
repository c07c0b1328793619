#pragma once
// Every sprite drawn in code rather than taken from a glyph, with its size: the table the art
// builder draws (on several threads) and the art cache stores.
#include <span>

#include "art/pixel_canvas.h"
#include "platform/render.h"

namespace farm {

struct DrawnPiece {
    const char* name;
    int width, height;  ///< pixels
    float pixelsPerUnit;
    void (*draw)(PixelCanvas&);
    /// Drawn as this many bands of rows at once (the draw function honours the canvas's
    /// originY); 1 for most pieces.
    int bands = 1;
    /// Kept unstretched by sliced images: the rounded corners of frames.
    Sprite::Border border{};
};

/// The drawn sprites in a fixed order. Each draw function touches only its own canvas, so any
/// two can run at once.
std::span<const DrawnPiece> DrawnPieces();

/// The piece called `name`; nullptr when there is none.
const DrawnPiece* FindDrawnPiece(const char* name);

}  // namespace farm
