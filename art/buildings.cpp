/*
 * Paints the farm's buildings with cairo as stacks of simple shapes, from the back of the picture
 * to the front, so later calls cover earlier ones. A shape call such as Rect, Ellipse or Polygon
 * lays down a path, and the Body, Flat or Line call after it paints that path, so such pairs must
 * stay together. Large parts are placed by fractions of the canvas size, while small details have
 * fixed pixel sizes. The two stalls share one routine, and the barn is a single routine whose
 * level switches parts on and off.
 */
#include "art/buildings.h"

#include <algorithm>
#include <cmath>

#include "art/paint.h"

namespace farm {

using namespace paint;

namespace {

constexpr double kPi = 3.14159265358979323846;

/// Vertical boards across a wall: thin darker seams every `step` pixels.
void Boards(cairo_t* cr, double x0, double y0, double x1, double y1, double step, Rgba wall) {
    cairo_new_path(cr);
    // The first seam lies one step in, and the 2 px margin keeps a seam off the right edge. With a
    // step of a sixth of the width this gives five seams, as the sixth would land on x1. The step
    // must be positive for the loop to end.
    for (double x = x0 + step; x < x1 - 2; x += step) {
        cairo_move_to(cr, x, y0 + 3);
        cairo_line_to(cr, x, y1 - 3);
    }
    Line(cr, WithAlpha(Shade(wall, 0.62f), 150), 2);
}

/// A window with a cross bar, a frame of `frame` and a sky gleam.
void Window(cairo_t* cr, double x, double y, double w, double h, Rgba frame) {
    // The frame is a larger rectangle under the glass, so 4 px of it show on each side and the
    // window takes up w + 8 by h + 8.
    Rect(cr, x - 4, y - 4, w + 8, h + 8, 4);
    Body(cr, frame, y - 4, y + h + 4);
    Rect(cr, x, y, w, h, 2);
    Flat(cr, kGlass, y, y + h);
    Gleam(cr, x + w * 0.3, y + h * 0.3, w * 0.3, h * 0.25, 0.7);
    // The cross bars come last, so that they lie over both the glass and the gleam.
    cairo_new_path(cr);
    cairo_move_to(cr, x + w / 2, y);
    cairo_line_to(cr, x + w / 2, y + h);
    cairo_move_to(cr, x, y + h / 2);
    cairo_line_to(cr, x + w, y + h / 2);
    Line(cr, frame, 3.5);
}

/// A striped awning from x0 to x1 hanging from y, with scalloped lower edge.
void Awning(cairo_t* cr, double x0, double x1, double y, double h, Rgba a, Rgba b, int stripes) {
    double step = (x1 - x0) / stripes;
    for (int i = 0; i < stripes; ++i) {
        double sx = x0 + i * step;
        cairo_new_path(cr);
        // Each stripe is 0.76 of a step wide at the rail and a full step at the bottom, so the
        // stripes flare out and meet only at their lower ends.
        cairo_move_to(cr, sx + step * 0.12, y);
        cairo_line_to(cr, sx + step * 0.88, y);
        cairo_line_to(cr, sx + step, y + h);
        // Cairo's angles grow from +x towards +y, which is down here, so 0 to kPi runs from the
        // right corner under the stripe to the left one. Closing the path then leads back up to
        // the rail.
        cairo_arc(cr, sx + step / 2, y + h, step / 2, 0, kPi);
        cairo_close_path(cr);
        Body(cr, i % 2 ? b : a, y, y + h + step / 2, 2.5);
    }
    // The top rail the awning hangs from.
    Rect(cr, x0 - 4, y - 8, x1 - x0 + 8, 12, 5);
    Body(cr, kDarkWood, y - 8, y + 4);
}

/// A wooden counter with a darker top edge.
void Counter(cairo_t* cr, double x, double y, double w, double h) {
    Rect(cr, x, y, w, h, 5);
    Body(cr, kWood, y, y + h);
    Boards(cr, x, y, x + w, y + h, w / 6, kWood);
    // The top board sticks out 6 px at either side and rises 10 px above y, so the counter is
    // larger than the rectangle passed in.
    Rect(cr, x - 6, y - 10, w + 12, 14, 5);
    Body(cr, Shade(kWood, 1.15f), y - 10, y + 4);
}

// x0 and x1 are the centre lines of the two posts, each 12 px wide.
void Posts(cairo_t* cr, double x0, double x1, double top, double bottom) {
    for (double x : {x0, x1}) {
        Rect(cr, x - 6, top, 12, bottom - top, 4);
        Body(cr, kDarkWood, top, bottom);
    }
}

/// A sack of wheat tied at the top, a few ears sticking out.
void Sack(cairo_t* cr, double cx, double bottom, double r) {
    // The ears are painted before the sack, which hides their lower ends: they start at 1.6 r
    // above the bottom, and the sack reaches up to 1.75 r.
    cairo_new_path(cr);
    for (int k = -1; k <= 1; ++k) {
        cairo_move_to(cr, cx + k * r * 0.2, bottom - r * 1.6);
        cairo_line_to(cr, cx + k * r * 0.55, bottom - r * 2.3);
    }
    Line(cr, kGold, 3);
    Ellipse(cr, cx, bottom - r * 0.85, r, r * 0.9);
    Body(cr, {222, 196, 150, 255}, bottom - r * 1.8, bottom, 2.5);
    Rect(cr, cx - r * 0.35, bottom - r * 1.75, r * 0.7, r * 0.25, 3);
    Body(cr, kDarkWood, bottom - r * 1.75, bottom - r * 1.5, 1.5);
}

/// A paw print: the shop's sign.
void Paw(cairo_t* cr, double cx, double cy, double s, Rgba colour) {
    Ellipse(cr, cx, cy + s * 0.25, s * 0.55, s * 0.45);
    Flat(cr, colour, cy - s * 0.2, cy + s * 0.7);
    // Toe centres in units of s from the middle, mirrored left and right. With the pad, the paw
    // reaches from 0.84 s above cy to 0.7 s below it.
    const double toes[][2] = {{-0.55, -0.3}, {-0.2, -0.6}, {0.2, -0.6}, {0.55, -0.3}};
    for (const auto& t : toes) {
        Ellipse(cr, cx + t[0] * s, cy + t[1] * s, s * 0.19, s * 0.24);
        Flat(cr, colour, cy - s, cy);
    }
}

}  // namespace

void DrawHouse(PixelCanvas& c) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    ContactShadow(cr, w / 2, h * 0.95, w * 0.46, h * 0.05);
    // Chimney behind the roof.
    Rect(cr, w * 0.66, h * 0.1, w * 0.1, h * 0.2, 3);
    Body(cr, {178, 92, 72, 255}, h * 0.1, h * 0.3);
    Rect(cr, w * 0.645, h * 0.08, w * 0.13, h * 0.04, 3);
    Body(cr, Shade({178, 92, 72, 255}, 0.85f), h * 0.08, h * 0.12);
    // Walls and the gable.
    double wx0 = w * 0.12, wx1 = w * 0.88, wy0 = h * 0.44, wy1 = h * 0.95;
    // The wall starts h * 0.04 above the eaves, so that the roof painted next covers its upper
    // edge.
    Rect(cr, wx0, wy0, wx1 - wx0, wy1 - wy0, 4);
    Body(cr, kCream, wy0, wy1);
    const double roof[] = {w * 0.04, h * 0.48, w * 0.5, h * 0.12, w * 0.96, h * 0.48};
    Polygon(cr, roof, 3);
    Body(cr, kRoofBlue, h * 0.12, h * 0.48, 4.5);
    // Roof tiles: rows of scallops.
    cairo_new_path(cr);
    for (int row = 1; row <= 4; ++row) {
        double y = h * 0.12 + row * h * 0.072;
        // Half the gable's width at this height, by similar triangles: the roof widens to w * 0.46
        // over a drop of h * 0.36. Row 1 is a fifth of the way down, so on a 400 px canvas half is
        // 36.8, and the 8 px inset leaves 28.8. A fifth row would fall on the eaves.
        double half = (y - h * 0.12) / (h * 0.36) * w * 0.46;
        cairo_move_to(cr, w * 0.5 - half + 8, y);
        cairo_line_to(cr, w * 0.5 + half - 8, y);
    }
    Line(cr, WithAlpha(Shade(kRoofBlue, 0.7f), 170), 2.5);
    // A round attic window in the gable.
    Ellipse(cr, w * 0.5, h * 0.34, w * 0.055, w * 0.055);
    Body(cr, kGlass, h * 0.3, h * 0.38);
    Gleam(cr, w * 0.49, h * 0.33, w * 0.03, w * 0.02, 0.8);
    // The door with its step and knob.
    double dw = w * 0.18, dx = w * 0.5 - dw / 2, dy = h * 0.62;
    Rect(cr, dx, dy, dw, wy1 - dy, 8);
    Body(cr, {176, 96, 56, 255}, dy, wy1);
    Boards(cr, dx, dy, dx + dw, wy1, dw / 3, {176, 96, 56, 255});
    Ellipse(cr, dx + dw * 0.78, dy + (wy1 - dy) * 0.55, 4, 4);
    Body(cr, kGold, dy, wy1, 1.5);
    // Laid over the door's foot, the step reaches 10 px past it on both sides and 2 px below the
    // wall.
    Rect(cr, dx - 10, wy1 - 8, dw + 20, 10, 3);
    Body(cr, kStone, wy1 - 8, wy1 + 2, 2);
    // Windows with flower boxes.
    for (double x : {w * 0.2, w * 0.64}) {
        double ww = w * 0.16, wh = h * 0.14, wy = h * 0.58;
        Window(cr, x, wy, ww, wh, Shade(kRoofBlue, 0.9f));
        Rect(cr, x - 6, wy + wh + 6, ww + 12, 14, 3);
        Body(cr, kWood, wy + wh + 6, wy + wh + 20, 2);
        for (int k = 0; k < 4; ++k) {
            // Flowers sit at 0.12, 0.37, 0.62 and 0.87 of the window's width. Their centres are 2
            // px above the box's upper edge, so painting them after the box makes them spill over
            // it.
            double fx = x + ww * (0.12 + 0.25 * k), fy = wy + wh + 4;
            Ellipse(cr, fx, fy, 7, 6);
            Body(cr, k % 2 ? Rgba{250, 118, 150, 255} : Rgba{255, 210, 70, 255}, fy - 6, fy + 6,
                 1.5);
        }
    }
}

namespace {

// Draws the frame common to both stalls, then the goods chosen by `shop`, and the awning last so
// that it hides the tops of the posts.
void Stall(PixelCanvas& c, Rgba stripeA, Rgba stripeB, bool shop) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    ContactShadow(cr, w / 2, h * 0.94, w * 0.46, h * 0.05);
    double x0 = w * 0.1, x1 = w * 0.9;
    // The 6 px inset is half a post's width, which puts the outer sides of the posts flush with
    // the counter. Both end at h * 0.92.
    Posts(cr, x0 + 6, x1 - 6, h * 0.2, h * 0.92);
    // Back wall inside the stall, in shade.
    Rect(cr, x0 + 12, h * 0.3, x1 - x0 - 24, h * 0.35, 2);
    Flat(cr, Shade(kWood, 0.62f), h * 0.3, h * 0.65);
    Counter(cr, x0, h * 0.62, x1 - x0, h * 0.3);
    if (shop) {
        // A hanging sign with a paw, and a bowl and a bone on the counter.
        Rect(cr, w * 0.36, h * 0.7, w * 0.28, h * 0.16, 8);
        Body(cr, kCream, h * 0.7, h * 0.86, 3);
        Paw(cr, w * 0.5, h * 0.785, h * 0.06, {150, 90, 60, 255});
        Ellipse(cr, w * 0.27, h * 0.56, w * 0.09, h * 0.035);
        Body(cr, {80, 150, 220, 255}, h * 0.53, h * 0.6, 2.5);
        cairo_new_path(cr);
        // The bone is the same line stroked twice, 11 px dark and then 7 px cream, which leaves a
        // 2 px rim all round.
        cairo_move_to(cr, w * 0.66, h * 0.56);
        cairo_line_to(cr, w * 0.78, h * 0.54);
        Line(cr, Shade(kCream, 0.6f), 11);
        cairo_new_path(cr);
        cairo_move_to(cr, w * 0.66, h * 0.56);
        cairo_line_to(cr, w * 0.78, h * 0.54);
        Line(cr, kCream, 7);
    } else {
        Sack(cr, w * 0.3, h * 0.6, h * 0.09);
        // The largest sack sets the headroom: its ears end at h * 0.37, about 83 px down on a 224
        // px high canvas, while the awning's scallops reach down to about 80 px.
        Sack(cr, w * 0.5, h * 0.6, h * 0.1);
        Sack(cr, w * 0.7, h * 0.6, h * 0.085);
        // A pair of scales painted on the front.
        Ellipse(cr, w * 0.5, h * 0.78, w * 0.07, w * 0.07);
        Body(cr, kCream, h * 0.72, h * 0.84, 3);
        Ellipse(cr, w * 0.5, h * 0.78, w * 0.035, w * 0.035);
        Body(cr, kGold, h * 0.75, h * 0.81, 2);
    }
    // The 6 px on either side match the overhang of the counter's top. The number of stripes is
    // odd, so both ends show stripeA.
    Awning(cr, x0 - 6, x1 + 6, h * 0.12, h * 0.17, stripeA, stripeB, 7);
}

}  // namespace

void DrawShopStall(PixelCanvas& c) {
    Stall(c, {226, 70, 62, 255}, {252, 246, 236, 255}, true);
}

void DrawTraderStall(PixelCanvas& c) {
    Stall(c, {74, 124, 200, 255}, {252, 214, 84, 255}, false);
}

// Levels share one geometry and differ by colours and added or removed parts. Levels 3 and 4 have
// the same walls; the roof colour, side windows and hay bales tell them apart.
void DrawBarn(PixelCanvas& c, int level) {
    // Keeps the index level - 1 inside the two colour tables: 0 is drawn as level 1, and 9 as
    // level 5.
    level = std::clamp(level, 1, 5);
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    ContactShadow(cr, w / 2, h * 0.95, w * 0.47, h * 0.05);
    const Rgba walls[5] = {
        {150, 136, 118, 255}, {176, 116, 70, 255}, kBarnRed, kBarnRed, {214, 58, 50, 255}};
    const Rgba roofs[5] = {{112, 104, 100, 255},
                           {128, 88, 62, 255},
                           {110, 64, 56, 255},
                           {86, 92, 116, 255},
                           {70, 96, 150, 255}};
    const Rgba wall = walls[level - 1], roof = roofs[level - 1];
    const bool trimmed = level >= 3;
    // Paired with the restore before the weathervane. Whatever is drawn in between follows the
    // squeeze set for level 5, except the silo, which is painted before the squeeze takes effect.
    cairo_save(cr);
    if (level == 5) {
        // The silo on the right; the barn moves over for it.
        double sx = w * 0.845, sw = w * 0.14, sy = h * 0.22;
        Rect(cr, sx, sy, sw, h * 0.95 - sy, 6);
        Body(cr, {196, 200, 206, 255}, sy, h * 0.95);
        cairo_new_path(cr);
        for (double y = sy + 24; y < h * 0.93; y += 22) {
            cairo_move_to(cr, sx + 3, y);
            cairo_line_to(cr, sx + sw - 3, y);
        }
        Line(cr, WithAlpha(Shade(kSteel, 0.7f), 150), 2);
        cairo_new_path(cr);
        // The upper half circle, from the left side over the top to the right. Its centre lies 2
        // px inside the cylinder, so no gap shows between the two.
        cairo_arc(cr, sx + sw / 2, sy + 2, sw / 2, kPi, 2 * kPi);
        cairo_close_path(cr);
        Body(cr, {70, 96, 150, 255}, sy - sw / 2, sy);
        cairo_translate(cr, w * 0.0, h * 0.06);
        // After this a point (x, y) lands at (0.87 x, 0.9 y + 0.06 h). The right eave moves from w
        // * 0.95 to about w * 0.827, clear of the silo at w * 0.845.
        cairo_scale(cr, 0.87, 0.9);
    }
    // Under the fifth level's squeeze the walls still stand on the same ground line.
    double wx0 = w * 0.12, wx1 = w * 0.88, wy0 = h * 0.4;
    // The inverse of the squeeze: for h = 320 this gives about 316.4, which lands at 0.9 * 316.4 +
    // 19.2 = 304, the same as h * 0.95.
    double wy1 = level == 5 ? (h * 0.95 - h * 0.06) / 0.9 : h * 0.95;
    Rect(cr, wx0, wy0, wx1 - wx0, wy1 - wy0, 3);
    Body(cr, wall, wy0, wy1, 4);
    Boards(cr, wx0, wy0, wx1, wy1, w * 0.055, wall);
    // The gambrel roof.
    const double roofPoints[] = {w * 0.05, h * 0.44, w * 0.17, h * 0.2,  w * 0.5,
                                 h * 0.05, w * 0.83, h * 0.2,  w * 0.95, h * 0.44};
    // Five points, stored as x, y pairs: left eave, left knee, peak, right knee, right eave.
    Polygon(cr, roofPoints, 5);
    Body(cr, roof, h * 0.05, h * 0.44, 4.5);
    cairo_new_path(cr);
    for (double t : {0.33, 0.66}) {
        // t runs up the steep lower slope from eave to knee, so 0.12 and 0.24 are that slope's
        // width and height in roofPoints and must change with it. At t = 0.33 the line lies at
        // about h * 0.361.
        cairo_move_to(cr, w * (0.05 + 0.12 * t) + 6, h * (0.44 - 0.24 * t));
        cairo_line_to(cr, w * (0.95 - 0.12 * t) - 6, h * (0.44 - 0.24 * t));
    }
    Line(cr, WithAlpha(Shade(roof, 0.7f), 170), 2.5);
    if (trimmed) {
        Polygon(cr, roofPoints, 5);
        Line(cr, kCream, 5);
    }
    // The loft door, with hay showing from the third level.
    double lw = w * 0.16, lx = w * 0.5 - lw / 2, ly = h * 0.2, lh = h * 0.14;
    Rect(cr, lx, ly, lw, lh, 3);
    Body(cr, level >= 3 ? Rgba{250, 220, 110, 255} : Shade(wall, 0.5f), ly, ly + lh, 3);
    if (level >= 3) {
        cairo_new_path(cr);
        for (int k = 0; k < 6; ++k) {
            cairo_move_to(cr, lx + 6 + k * lw / 6, ly + lh - 2);
            cairo_line_to(cr, lx + 2 + k * lw / 6, ly + lh * 0.35);
        }
        Line(cr, {214, 170, 60, 255}, 2);
        // The frame is stroked again after the hay, so that it covers the ends of the stalks.
        Rect(cr, lx, ly, lw, lh, 3);
        Line(cr, kCream, 4);
    }
    // The big door.
    double dw = w * 0.34, dx = w * 0.5 - dw / 2, dy = h * 0.6;
    // A save of its own, so that the tilt at level 1 reaches the door and its seam but not what is
    // drawn later.
    cairo_save(cr);
    if (level == 1) {
        // Off one hinge.
        cairo_translate(cr, dx, dy);
        // Between the two translations this turns the door about its upper left corner. The angle
        // is in radians, about 3.4 degrees, and drops the right corner by nearly 7 px at a width
        // of 336.
        cairo_rotate(cr, 0.06);
        cairo_translate(cr, -dx, -dy);
    }
    Rect(cr, dx, dy, dw, wy1 - dy, 3);
    Body(cr, Shade(wall, 0.86f), dy, wy1, 3.5);
    cairo_new_path(cr);
    cairo_move_to(cr, dx + dw / 2, dy + 3);
    cairo_line_to(cr, dx + dw / 2, wy1 - 3);
    Line(cr, Shade(wall, 0.55f), 2.5);
    if (level >= 2) {
        cairo_new_path(cr);
        // 0.0 and 0.5 pick the left and right leaf, and each gets two crossing braces inset by 4
        // px.
        for (double half : {0.0, 0.5}) {
            double x = dx + half * dw;
            cairo_move_to(cr, x + 4, dy + 4);
            cairo_line_to(cr, x + dw / 2 - 4, wy1 - 4);
            cairo_move_to(cr, x + dw / 2 - 4, dy + 4);
            cairo_line_to(cr, x + 4, wy1 - 4);
        }
        Line(cr, trimmed ? kCream : Shade(wall, 0.6f), trimmed ? 5 : 4);
        Rect(cr, dx, dy, dw, wy1 - dy, 3);
        Line(cr, trimmed ? kCream : Shade(wall, 0.6f), trimmed ? 5 : 3);
    }
    cairo_restore(cr);
    if (trimmed) {
        Rect(cr, wx0, wy0, wx1 - wx0, wy1 - wy0, 3);
        Line(cr, kCream, 5);
    }
    if (level == 1) {
        // Holes in the walls and the roof; a missing board.
        const double holes[][4] = {
            {0.22, 0.55, 16, 11}, {0.78, 0.7, 13, 17}, {0.36, 0.27, 20, 10}, {0.7, 0.32, 14, 8}};
        // Each row is a centre as fractions of the canvas, then two radii in pixels. The first
        // hole lies at about (74, 176) on a 336 by 320 canvas. The first two are in the walls, the
        // others in the roof.
        for (const auto& o : holes) {
            Ellipse(cr, w * o[0], h * o[1], o[2], o[3]);
            Body(cr, {50, 40, 36, 255}, h * o[1] - o[3], h * o[1] + o[3], 2.5);
        }
        Rect(cr, w * 0.72, h * 0.46, w * 0.05, h * 0.14, 1);
        Flat(cr, {60, 48, 42, 255}, h * 0.46, h * 0.6);
        // Cobwebby cracks.
        cairo_new_path(cr);
        cairo_move_to(cr, w * 0.16, h * 0.75);
        cairo_line_to(cr, w * 0.2, h * 0.82);
        cairo_line_to(cr, w * 0.18, h * 0.9);
        Line(cr, WithAlpha(Shade(wall, 0.5f), 200), 2);
    }
    if (level == 2) {
        // Nailed patches where the holes were.
        const double patches[][3] = {{0.2, 0.54, -0.2}, {0.76, 0.72, 0.15}, {0.34, 0.27, 0.1}};
        for (const auto& p : patches) {
            // Each patch is drawn around the origin, moved to its place and turned by p[2]
            // radians. Without the save and restore, the moves would add up from patch to patch.
            cairo_save(cr);
            cairo_translate(cr, w * p[0], h * p[1]);
            cairo_rotate(cr, p[2]);
            Rect(cr, -22, -7, 44, 14, 2);
            Body(cr, Shade(kWood, 1.15f), -7, 7, 2.5);
            for (int s : {-1, 1}) {
                Ellipse(cr, s * 16, 0, 2.2, 2.2);
                SetColour(cr, {80, 80, 84, 255});
                cairo_fill(cr);
            }
            cairo_restore(cr);
        }
    }
    if (level >= 4) {
        // Side windows and hay bales by the wall.
        for (double x : {w * 0.17, w * 0.71}) Window(cr, x, h * 0.5, w * 0.12, h * 0.1, kCream);
        for (double x : {w * 0.19, w * 0.285}) {
            // Bales stand on wy1, so they keep to the ground line at level 5 too. Side by side
            // they fill the wall from w * 0.142 to about the door's left edge.
            double by = wy1 - h * 0.085, half = w * 0.048;
            Rect(cr, x - half, by, 2 * half, h * 0.085, 6);
            Body(cr, {238, 200, 96, 255}, by, wy1, 3);
            cairo_new_path(cr);
            cairo_move_to(cr, x - half + 4, by + h * 0.042);
            cairo_line_to(cr, x + half - 4, by + h * 0.042);
            Line(cr, {190, 140, 50, 255}, 2);
        }
    }
    cairo_restore(cr);
    // The squeeze is undone by now, so the peak at (0.5 w, 0.05 h) has to be mapped by hand: 0.87
    // * 0.5 = 0.435 and 0.9 * 0.05 + 0.06 = 0.105. Change these along with the squeeze or the
    // roof.
    if (level == 5) {
        // A golden weathervane on the roof's peak.
        double vx = w * 0.435, vy = h * 0.105;  // the peak, after the squeeze
        cairo_new_path(cr);
        cairo_move_to(cr, vx, vy);
        cairo_line_to(cr, vx, vy - h * 0.07);
        Line(cr, Shade(kGold, 0.6f), 3);
        const double rooster[] = {vx - 16, vy - h * 0.07, vx + 14, vy - h * 0.09,
                                  vx + 18, vy - h * 0.06, vx - 10, vy - h * 0.05};
        Polygon(cr, rooster, 4);
        Body(cr, kGold, vy - h * 0.1, vy - h * 0.05, 2);
        // Sparkles.
        for (const auto& s : {std::pair{0.2, 0.12}, std::pair{0.93, 0.1}, std::pair{0.62, 0.03}}) {
            // Places scale with the canvas but the arms stay 7 px long. The highest sparkle is 9.6
            // px down on a 320 px canvas, so it still fits.
            double x = w * s.first, y = h * s.second;
            cairo_new_path(cr);
            cairo_move_to(cr, x - 7, y);
            cairo_line_to(cr, x + 7, y);
            cairo_move_to(cr, x, y - 7);
            cairo_line_to(cr, x, y + 7);
            Line(cr, {255, 250, 200, 230}, 3);
        }
    }
}

}  // namespace farm
