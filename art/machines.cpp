/*
 * Draws the tractor, the saw game's props and the on-screen controls as cairo vector shapes. A
 * path from Rect, Ellipse, Polygon or direct cairo calls is painted by Body, Flat, Line or a cairo
 * fill or stroke; later shapes cover earlier ones, so call order is depth order. The tractor uses
 * a fixed grid scaled to the canvas, while the other pieces derive their sizes from the canvas
 * itself. The joystick parts and the interact button read just the width and use it for both axes,
 * so they need a square canvas to come out centred.
 */
#include "art/machines.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "art/paint.h"

namespace farm {

using namespace paint;

namespace {

constexpr double kPi = 3.14159265358979323846;

// What sets the levels apart. `rusty` also drops the exhaust smoke, dulls the headlight and swaps
// the hood's gleam for rust; `flat` reaches the small front wheel alone; `trim` turns the pipe and
// grille gold and adds the pinstripe and sparkles.
struct TractorLook {
    Rgba body, hub;
    bool rusty, flat, glass, trim;
};

// Indexed by level - 1, flags in the order rusty, flat, glass, trim. Level 2 has none of them and
// gets its patch from a test on the level itself.
constexpr TractorLook kLooks[5] = {
    {{156, 96, 64, 255}, {120, 116, 110, 255}, true, true, false, false},
    {{214, 132, 62, 255}, {150, 150, 146, 255}, false, false, false, false},
    {{212, 54, 46, 255}, {250, 208, 70, 255}, false, false, true, false},
    {{66, 150, 70, 255}, {250, 208, 70, 255}, false, false, true, false},
    {{58, 104, 206, 255}, {252, 214, 84, 255}, false, false, true, true},
};

void Wheel(cairo_t* cr, double cx, double cy, double r, Rgba hub, bool flat) {
    double ry = flat ? r * 0.82 : r;
    // A flat tyre is squashed but keeps its lowest point on the ground at cy + r. The front wheel,
    // r = 22 at cy = 130, gets ry = 18.04 and a centre at 133.96, so it still ends at 152.
    double y = flat ? cy + r - ry : cy;
    Ellipse(cr, cx, y, r * (flat ? 1.08 : 1), ry);
    Body(cr, kTyre, y - ry, y + ry);
    // Tread: short marks around the rim.
    cairo_new_path(cr);
    // The marks are separate open pieces of one path, so the single Line below strokes the 14
    // together.
    for (int k = 0; k < 14; ++k) {
        double a = k * 2 * kPi / 14;
        cairo_move_to(cr, cx + std::cos(a) * r * 0.8, y + std::sin(a) * ry * 0.8);
        cairo_line_to(cr, cx + std::cos(a) * r * 0.97, y + std::sin(a) * ry * 0.97);
    }
    Line(cr, Shade(kTyre, 1.5f), 2.5);
    Ellipse(cr, cx, y, r * 0.5, ry * 0.5);
    Body(cr, hub, y - ry * 0.5, y + ry * 0.5, 2.5);
    Ellipse(cr, cx, y, r * 0.16, ry * 0.16);
    Body(cr, Shade(hub, 0.7f), y - ry * 0.16, y + ry * 0.16, 1.5);
}

/// The path as a white body inside a soft dark halo of `haloAlpha`: the arrows shown over the
/// farm, readable on grass and on panels alike.
void HaloAndWhiteBody(cairo_t* cr, uint8_t haloAlpha, double top, double bottom) {
    SetColour(cr, {60, 40, 30, haloAlpha});
    cairo_set_line_width(cr, 10);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The path is kept for Body, whose fill hides the inner half of this stroke. Of the 5 pixels
    // outside the edge, Body's outline covers 2, so 3 remain as the halo.
    cairo_stroke_preserve(cr);
    Body(cr, {255, 255, 255, 255}, top, bottom, 4);
}

}  // namespace

void DrawTractor(PixelCanvas& c, int level) {
    // Out-of-range levels take the nearest look: 0 gives the rusty tractor, 9 the trimmed one.
    const TractorLook& look = kLooks[std::clamp(level, 1, 5) - 1];
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    // Paired with the restore at the end, so that the grid's scale does not stay on the canvas.
    // Line widths scale as well: on a 416 × 320 canvas an outline of 2.5 comes out 5 pixels wide.
    cairo_save(cr);
    cairo_scale(cr, w / 208.0, h / 160.0);  // drawn on a 208 × 160 grid
    ContactShadow(cr, 104, 152, 100, 8);
    // Exhaust pipe, then the hood and the cab.
    Rect(cr, 150, 40, 9, 46, 3);
    Body(cr, look.trim ? kGold : kSteel, 40, 86, 2.5);
    // Two puffs, the higher one fainter; the rusty tractor gives no smoke.
    if (!look.rusty) {
        Ellipse(cr, 160, 28, 9, 6);
        SetColour(cr, {240, 240, 240, 150});
        cairo_fill(cr);
        Ellipse(cr, 170, 16, 7, 5);
        SetColour(cr, {240, 240, 240, 100});
        cairo_fill(cr);
    }
    Rect(cr, 84, 78, 112, 42, 12);
    Body(cr, look.body, 78, 120);
    // Radiator grille at the front.
    Rect(cr, 182, 84, 12, 30, 3);
    Body(cr, look.trim ? kGold : Shade(kSteel, 0.8f), 84, 114, 2);
    cairo_new_path(cr);
    for (double y = 90; y < 112; y += 6) {
        cairo_move_to(cr, 184, y);
        cairo_line_to(cr, 192, y);
    }
    Line(cr, Shade(kSteel, 0.5f), 1.5);
    // Cab: roof, pillars and glass.
    Rect(cr, 30, 18, 78, 12, 5);
    Body(cr, look.body, 18, 30);
    Rect(cr, 36, 28, 66, 60, 4);
    // Both fills are see-through: the pane is nearly solid, and a cab without glass shows a thin
    // dark tint.
    if (look.glass) {
        Flat(cr, WithAlpha(kGlass, 230), 28, 88);
        Gleam(cr, 56, 44, 14, 10, 0.7);
    } else {
        Flat(cr, {84, 80, 76, 120}, 28, 88);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, 36, 28);
    cairo_line_to(cr, 36, 92);
    cairo_move_to(cr, 102, 28);
    cairo_line_to(cr, 102, 92);
    Line(cr, Shade(look.body, 0.7f), 6);
    Rect(cr, 26, 86, 74, 26, 6);
    Body(cr, look.body, 86, 112);
    // A seat seen through the glass.
    Rect(cr, 48, 62, 20, 24, 5);
    Body(cr, {70, 62, 58, 255}, 62, 86, 2);
    // Mudguard over the big wheel.
    cairo_new_path(cr);
    // A half ring 10 units thick: the outer arc runs over the top from left to right and the inner
    // one returns. The return needs cairo_arc_negative, since cairo_arc would go on through the
    // lower half.
    cairo_arc(cr, 60, 112, 50, kPi, 2 * kPi);
    cairo_arc_negative(cr, 60, 112, 40, 2 * kPi, kPi);
    cairo_close_path(cr);
    Body(cr, Shade(look.body, 0.9f), 62, 112, 3);
    // Both wheels end at y = 152 (112 + 40 and 130 + 22), the centre line of the contact shadow.
    // The big one fills the mudguard's inner radius of 40.
    Wheel(cr, 60, 112, 40, look.hub, false);
    Wheel(cr, 166, 130, 22, look.hub, look.flat);
    // Headlight.
    Ellipse(cr, 190, 78, 6, 6);
    Body(cr, look.rusty ? Rgba{140, 130, 110, 255} : Rgba{255, 246, 190, 255}, 72, 84, 2);
    if (look.rusty) {
        // Rust spots and a patch of missing paint.
        std::mt19937 rng(5u);
        // The fixed seed repeats the same spots at each drawing. Adding or reordering draws from
        // rng moves the spots that follow.
        std::uniform_real_distribution<double> x(90, 176), y(82, 116), r(3, 7);
        for (int i = 0; i < 9; ++i) {
            double px = x(rng), py = y(rng), pr = r(rng);
            Ellipse(cr, px, py, pr * 1.3, pr);
            SetColour(cr, {120, 62, 30, 200});
            cairo_fill(cr);
        }
        Ellipse(cr, 30 + 40, 24, 10, 4);
        SetColour(cr, {110, 60, 30, 220});
        cairo_fill(cr);
    } else {
        Gleam(cr, 120, 86, 28, 5, 0.55);
    }
    if (level == 2) {
        // A bolted-on patch.
        Rect(cr, 128, 92, 26, 18, 2);
        Body(cr, kSteel, 92, 110, 2);
        for (double px : {132.0, 150.0}) {
            Ellipse(cr, px, 101, 2, 2);
            SetColour(cr, {70, 70, 74, 255});
            cairo_fill(cr);
        }
    }
    if (look.trim) {
        // Gold pinstripe along the hood and sparkles.
        cairo_new_path(cr);
        cairo_move_to(cr, 90, 100);
        cairo_line_to(cr, 178, 100);
        Line(cr, kGold, 3);
        // Centres of three crosses with arms of 6 units, placed around the cab and above the hood.
        for (const auto& s :
             {std::pair{140.0, 66.0}, std::pair{20.0, 40.0}, std::pair{116.0, 14.0}}) {
            cairo_new_path(cr);
            cairo_move_to(cr, s.first - 6, s.second);
            cairo_line_to(cr, s.first + 6, s.second);
            cairo_move_to(cr, s.first, s.second - 6);
            cairo_line_to(cr, s.first, s.second + 6);
            Line(cr, {255, 248, 190, 240}, 2.5);
        }
    }
    cairo_restore(cr);
}

void DrawPlank(PixelCanvas& c) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    Rect(cr, 3, 6, w - 6, h - 12, 8);
    Body(cr, {214, 160, 100, 255}, 6, h - 6);
    // Grain: long wavy lines and two knots.
    cairo_new_path(cr);
    for (int k = 1; k <= 4; ++k) {
        // Four lines divide the plank's height between its 6-pixel insets into five equal bands.
        double y = 6 + k * (h - 12) / 5;
        cairo_move_to(cr, 14, y);
        // Each wave leaves and arrives in the same direction, 13 across and 3 up, so neighbouring
        // waves join without a corner.
        for (double x = 14; x < w - 14; x += 40)
            cairo_curve_to(cr, x + 13, y - 3, x + 27, y + 3, x + 40, y);
    }
    Line(cr, WithAlpha(Shade(kWood, 0.75f), 110), 2);
    for (const auto& k : {std::pair{0.22, 0.4}, std::pair{0.74, 0.62}}) {
        Ellipse(cr, w * k.first, h * k.second, 12, 6);
        Body(cr, Shade(kWood, 0.9f), h * k.second - 6, h * k.second + 6, 2);
    }
    // Cut ends.
    for (double x : {10.0, w - 10}) {
        // Drawn after the grain: the left end spans x = 4 to 16 and hides the line starts at 14.
        Rect(cr, x - 6, 8, 12, h - 16, 4);
        Flat(cr, {236, 196, 140, 255}, 8, h - 8);
    }
}

void DrawSawdust(PixelCanvas& c) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    // Corners go round the outline in order. The highest (0.15) and lowest (0.88) are repeated as
    // Body's shading range, so a change here needs one there.
    const double chip[] = {w * 0.15, h * 0.5, w * 0.4,  h * 0.15, w * 0.85,
                           h * 0.3,  w * 0.8, h * 0.75, w * 0.45, h * 0.88};
    Polygon(cr, chip, 5);
    Body(cr, {238, 204, 150, 255}, h * 0.15, h * 0.88, 2);
}

void DrawArrow(PixelCanvas& c) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height(), cy = h / 2;
    const double arrow[] = {w * 0.04, cy,      w * 0.3,  h * 0.22, w * 0.3, h * 0.4, w * 0.7,
                            h * 0.4,  w * 0.7, h * 0.22, w * 0.96, cy,      w * 0.7, h * 0.78,
                            w * 0.7,  h * 0.6, w * 0.3,  h * 0.6,  w * 0.3, h * 0.78};
    // The count is of points, not numbers, and Polygon cannot check it: 20 values make 10 points.
    // The halo reaches 5 pixels past the tips, which the 4 percent margin holds from a width of
    // 125 up.
    Polygon(cr, arrow, 10);
    HaloAndWhiteBody(cr, 120, h * 0.22, h * 0.78);
}

void DrawPointer(PixelCanvas& c) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height(), cy = h / 2;
    // A short shaft and a wide head whose tip touches the right edge, so the picture's centre
    // (where it turns) sits on the shaft.
    const double pointer[] = {w * 0.06, h * 0.38, w * 0.52, h * 0.38, w * 0.52, h * 0.14, w * 0.95,
                              cy,       w * 0.52, h * 0.86, w * 0.52, h * 0.62, w * 0.06, h * 0.62};
    Polygon(cr, pointer, 7);
    HaloAndWhiteBody(cr, 140, h * 0.14, h * 0.86);
}

void DrawJoystickBase(PixelCanvas& c) {
    cairo_t* cr = c.cr();
    // The 6-pixel rim is centred on the radius, so its outer edge stays 1 pixel inside the canvas.
    double w = c.width(), cx = w / 2, r = w / 2 - 4;
    Ellipse(cr, cx, cx, r, r);
    SetColour(cr, {30, 40, 30, 70});
    cairo_fill_preserve(cr);
    SetColour(cr, {255, 255, 255, 200});
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    Ellipse(cr, cx, cx, r * 0.62, r * 0.62);
    SetColour(cr, {255, 255, 255, 60});
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Four chevrons toward the directions.
    for (int k = 0; k < 4; ++k) {
        double a = k * kPi / 2;
        // (ox, oy) points outward and (px, py) across it. With y growing downward, k = 0 to 3
        // gives right, down, left and up. At w = 200 the tip is 86.4 from the centre, the base
        // 71.04, and the base's half width 13.44.
        double ox = std::cos(a), oy = std::sin(a), px = -oy, py = ox;
        double tip = r * 0.9, back = r * 0.74, half = r * 0.14;
        const double chevron[] = {cx + ox * tip,
                                  cx + oy * tip,
                                  cx + ox * back + px * half,
                                  cx + oy * back + py * half,
                                  cx + ox * back - px * half,
                                  cx + oy * back - py * half};
        Polygon(cr, chevron, 3);
        SetColour(cr, {255, 255, 255, 210});
        cairo_fill(cr);
    }
}

void DrawJoystickKnob(PixelCanvas& c) {
    cairo_t* cr = c.cr();
    // The radius leaves room for the shadow, which is shifted down by 5 and so ends 1 pixel above
    // the lower edge.
    double w = c.width(), cx = w / 2, r = w / 2 - 6;
    Ellipse(cr, cx + 2, cx + 5, r, r);
    SetColour(cr, {0, 0, 0, 70});
    cairo_fill(cr);
    Ellipse(cr, cx, cx, r, r);
    // The inner circle lies up and to the left of the centre, which puts the highlight there and
    // makes the disc look like a ball.
    cairo_pattern_t* g =
        cairo_pattern_create_radial(cx - r * 0.35, cx - r * 0.4, r * 0.1, cx, cx, r);
    cairo_pattern_add_color_stop_rgb(g, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.8, 0.84, 0.88);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetColour(cr, {120, 130, 140, 255});
    cairo_set_line_width(cr, kOutline);
    cairo_stroke(cr);
}

void DrawInteractButton(PixelCanvas& c) {
    cairo_t* cr = c.cr();
    // At w = 160 the radius is 72. The dark disc, 6 lower, ends at 158 and the white rim at 155,
    // so a 3-pixel dark edge shows below and gives the button depth.
    double w = c.width(), cx = w / 2, r = w / 2 - 8;
    Ellipse(cr, cx, cx + 6, r, r);
    SetColour(cr, {40, 90, 30, 255});
    cairo_fill(cr);
    Ellipse(cr, cx, cx, r, r);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, cx - r, 0, cx + r);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.55, 0.86, 0.38);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.27, 0.62, 0.2);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetColour(cr, {255, 255, 255, 230});
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    Gleam(cr, cx - r * 0.3, cx - r * 0.5, r * 0.45, r * 0.22, 0.45);
}

}  // namespace farm
