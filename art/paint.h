#pragma once
// The farm's drawing style in one place: seen from above at an angle, each shape filled with a
// soft top-lit gradient and a darker outline of its own colour, under a soft contact shadow.
// Every farm piece draws through these, so outlines and shading stay the same across sprites.
#include <cairo.h>

#include "art/pixel_canvas.h"

namespace farm::paint {

/// Outline width in pixels of the farm pieces (drawn at kPiecePixelsPerUnit).
inline constexpr double kOutline = 3.5;
inline constexpr float kPiecePixelsPerUnit = 80;

// The palette: bright, warm, a little soft.
inline constexpr Rgba kGrass{112, 186, 78, 255};
inline constexpr Rgba kLeaf{86, 166, 64, 255};
inline constexpr Rgba kDirt{204, 160, 104, 255};
inline constexpr Rgba kWood{188, 124, 70, 255};
inline constexpr Rgba kDarkWood{132, 84, 48, 255};
inline constexpr Rgba kBarnRed{210, 64, 52, 255};
inline constexpr Rgba kRoofBlue{76, 112, 180, 255};
inline constexpr Rgba kCream{250, 240, 214, 255};
inline constexpr Rgba kStone{168, 168, 160, 255};
inline constexpr Rgba kWater{82, 170, 226, 255};
inline constexpr Rgba kGold{248, 196, 52, 255};
inline constexpr Rgba kSteel{150, 162, 176, 255};
inline constexpr Rgba kTyre{58, 56, 60, 255};
inline constexpr Rgba kGlass{170, 220, 240, 255};
inline constexpr Rgba kSkin{246, 198, 158, 255};

/// `c` moved toward black (f < 1) or toward white (f > 1: 2 is white), alpha kept.
Rgba Shade(Rgba c, float f);
/// `c` with alpha `a`.
Rgba WithAlpha(Rgba c, uint8_t a);

// Paths (the current path of `cr` is replaced).
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
/// A box with slightly rounded corners, the farm pieces' usual rectangle.
inline void Rect(cairo_t* cr, double x, double y, double w, double h, double r = 3) {
    RoundedRect(cr, x, y, w, h, r);
}
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
/// A closed polygon through `n` points given as x0, y0, x1, y1, ...
void Polygon(cairo_t* cr, const double* xy, int n);

/// Fills the current path with `base`, lit from above (lighter at `top`, darker at `bottom`,
/// y in pixels), then outlines it in a darker shade of `base`. The path is used up.
void Body(cairo_t* cr, Rgba base, double top, double bottom, double outline = kOutline);
/// Body without the outline (inner details: planks, patches).
void Flat(cairo_t* cr, Rgba base, double top, double bottom);
/// Strokes the current path with `c`, round caps and joins. The path is used up.
void Line(cairo_t* cr, Rgba c, double width);
/// A soft dark oval where a thing stands on the ground.
void ContactShadow(cairo_t* cr, double cx, double cy, double rx, double ry);
/// A small soft white gleam (the light from the top left).
void Gleam(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha = 0.55);

}  // namespace farm::paint
