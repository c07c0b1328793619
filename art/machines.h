#pragma once
// The tractor at its five levels and the small props of the barn's saw game, each drawn to fill
// the canvas it is given (sizes in art/drawn_pieces.cpp).
#include "art/pixel_canvas.h"

namespace farm {

/// The tractor seen from the side, facing right: `level` 1 is rusty with a flat tyre, 5 is
/// polished blue with gold trim.
void DrawTractor(PixelCanvas& c, int level);
/// A long wooden plank with grain and knots, to be sawn across.
void DrawPlank(PixelCanvas& c);
/// One light chip of sawdust.
void DrawSawdust(PixelCanvas& c);
/// A white arrow pointing both ways across: "move the saw to and fro".
void DrawArrow(PixelCanvas& c);
/// The tutorial's pointer: a white arrow with one head, pointing along +x (to the right).
void DrawPointer(PixelCanvas& c);
/// The on-screen joystick's ring, see-through in the middle.
void DrawJoystickBase(PixelCanvas& c);
/// The joystick's knob: a glossy white ball.
void DrawJoystickKnob(PixelCanvas& c);
/// The round interact button (its hand is a glyph laid over it).
void DrawInteractButton(PixelCanvas& c);

}  // namespace farm
