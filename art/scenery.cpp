/*
 * Paints each piece of scenery from the back forward: cairo has no depth, so whatever is drawn
 * later covers what came before, and reordering calls changes the picture. The painters read the
 * canvas size and place parts mostly as fractions of it, while outlines and small details keep
 * fixed pixel sizes and do not scale. A typical step builds a path and then shades it between a
 * top and a bottom y, so those two values have to follow the shape when it moves. The canvas must
 * be valid, because its context is used directly.
 */
#include "art/scenery.h"

#include <cmath>
#include <random>

#include "art/paint.h"

namespace farm {

using namespace paint;

namespace {

constexpr double kPi = 3.14159265358979323846;

/// A fence post seen from above at an angle: its front face and its lighter cut top.
void Post(cairo_t* cr, double x, double top, double w, double h) {
    RoundedRect(cr, x - w / 2, top, w, h, w * 0.3);
    Body(cr, kWood, top, top + h);
    // The cap spans 0.08w to 0.52w below the top, inside the front face, and comes second so that
    // it lies over it.
    Ellipse(cr, x, top + w * 0.3, w * 0.38, w * 0.22);
    Flat(cr, Shade(kWood, 1.35f), top, top + w * 0.5);
}

/// A round clump of leaves: darker under, lit on the top left, a few leaf marks.
void Clump(cairo_t* cr, double cx, double cy, double r, Rgba colour) {
    Ellipse(cr, cx, cy, r, r * 0.92);
    Body(cr, colour, cy - r, cy + r);
    Gleam(cr, cx - r * 0.35, cy - r * 0.4, r * 0.45, r * 0.32, 0.35);
}

}  // namespace

void DrawPath(PixelCanvas& c) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    // Soft-edged so that neighbouring tiles and stretched strips blend into one path.
    cairo_pattern_t* g = cairo_pattern_create_radial(w / 2, h / 2, w * 0.3, w / 2, h / 2, w * 0.72);
    cairo_pattern_add_color_stop_rgba(g, 0, kDirt.r / 255.0, kDirt.g / 255.0, kDirt.b / 255.0, 1);
    // On a square tile the corners lie about 0.71w from the centre, just short of the outer radius
    // of 0.72w, so the earth darkens towards nine tenths of its colour there.
    cairo_pattern_add_color_stop_rgba(g, 1, kDirt.r / 255.0 * 0.9, kDirt.g / 255.0 * 0.9,
                                      kDirt.b / 255.0 * 0.9, 1);
    RoundedRect(cr, 2, 2, w - 4, h - 4, w * 0.12);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // The fixed seed makes the scatter repeat on each run of a build. Pebbles and dark marks share
    // the generator, so changing the number of pebbles also moves the marks.
    std::mt19937 rng(77u);
    std::uniform_real_distribution<double> px(w * 0.1, w * 0.9), py(h * 0.1, h * 0.9), size(2.5, 6);
    for (int i = 0; i < 14; ++i) {
        double x = px(rng), y = py(rng), s = size(rng);
        Ellipse(cr, x, y, s * 1.3, s);
        Body(cr, Shade(kStone, 1.1f), y - s, y + s, 1.5);
    }
    for (int i = 0; i < 10; ++i) {
        double x = px(rng), y = py(rng);
        Ellipse(cr, x, y, 9, 4);
        SetColour(cr, WithAlpha(Shade(kDirt, 0.82f), 120));
        cairo_fill(cr);
    }
}

void DrawFenceH(PixelCanvas& c) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    for (double y : {h * 0.3, h * 0.6}) {
        RoundedRect(cr, 4, y, w - 8, h * 0.13, 3);
        Body(cr, kWood, y, y + h * 0.13);
    }
    // Posts follow the rails to cover them. At w = 200 the left post spans 7.5 to 24.5 while the
    // rails start at 4, so the rails stick out past the end posts towards the next segment.
    for (double x : {w * 0.08, w * 0.5, w * 0.92}) Post(cr, x, 3, w * 0.085, h - 6);
}

void DrawFenceV(PixelCanvas& c) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    // Seen from the side at an angle the rails run down the picture, side by side.
    for (double x : {w * 0.36, w * 0.64}) {
        // The rails cover 0.26w to 0.46w and 0.54w to 0.74w, together exactly the span of the
        // posts, which are 0.48w wide about the centre.
        RoundedRect(cr, x - w * 0.1, 10, w * 0.2, h - 20, 3);
        Body(cr, kWood, 0, h);
    }
    // Posts are 36 high: taking off 18 centres the middle one, and the last ends 4 above the
    // bottom edge, matching the gap at the top.
    for (double y : {4.0, h * 0.5 - 18, h - 40}) Post(cr, w / 2, y, w * 0.48, 36);
}

void DrawPond(PixelCanvas& c) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height(), cx = w / 2, cy = h / 2;
    // A grassy bank, then the water, deeper in the middle.
    Ellipse(cr, cx, cy + 4, w / 2 - 4, h / 2 - 6);
    Body(cr, Shade(kGrass, 0.9f), 0, h);
    // The bank is centred 4 lower than the water and reaches from 10 to h - 2, so 12 pixels of it
    // show above the water and 20 below.
    Ellipse(cr, cx, cy, w / 2 - 20, h / 2 - 22);
    // The gradient ends at w / 2 but the water stops 20 short of that: at w = 200 the left and
    // right shores fall at 80 / 100, right on the 0.8 stop.
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, w / 2);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.20, 0.52, 0.78);
    cairo_pattern_add_color_stop_rgb(g, 0.8, 0.40, 0.72, 0.92);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.55, 0.82, 0.95);
    cairo_set_source(cr, g);
    // Preserving the path lets the stroke below outline the same ellipse.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetColour(cr, WithAlpha(Shade(kWater, 0.55f), 220));
    cairo_set_line_width(cr, kOutline);
    cairo_stroke(cr);
    // Ripples and the sky's gleam.
    for (int i = 0; i < 3; ++i) {
        Ellipse(cr, cx + w * 0.12, cy + h * 0.1, w * (0.06 + 0.05 * i), h * (0.03 + 0.025 * i));
        Line(cr, {255, 255, 255, static_cast<uint8_t>(150 - 40 * i)}, 2.5);
    }
    Gleam(cr, cx - w * 0.18, cy - h * 0.16, w * 0.16, h * 0.06, 0.5);
    // Lily pads with one flower, stones on the bank.
    const double pads[][3] = {{0.27, 0.6, 20}, {0.36, 0.7, 15}, {0.68, 0.36, 18}};
    // Positions are fractions of the canvas but radii are pixels, so a larger pond spreads the
    // pads without enlarging them.
    for (const auto& p : pads) {
        double x = w * p[0], y = h * p[1], r = p[2];
        cairo_new_path(cr);
        cairo_move_to(cr, x, y);
        // The arc leaves out 0.6 radians, about 34 degrees; starting from the centre turns that
        // gap into a notch facing right.
        cairo_arc(cr, x, y, r, 0.4, 2 * kPi - 0.2);
        cairo_close_path(cr);
        Body(cr, kLeaf, y - r, y + r, 2.5);
    }
    // The flower sits on the third pad, at 0.68 and 0.36, so the two must be moved together.
    Ellipse(cr, w * 0.68, h * 0.34, 7, 6);
    Body(cr, {250, 150, 190, 255}, h * 0.34 - 6, h * 0.34 + 6, 2);
    const double stones[][3] = {{0.1, 0.55, 14}, {0.16, 0.72, 10}, {0.86, 0.62, 13}, {0.8, 0.8, 9}};
    for (const auto& s : stones) {
        double x = w * s[0], y = h * s[1], r = s[2];
        Ellipse(cr, x, y, r * 1.3, r);
        Body(cr, kStone, y - r, y + r, 2.5);
    }
}

void DrawTree(PixelCanvas& c) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    ContactShadow(cr, w / 2, h * 0.9, w * 0.36, h * 0.07);
    const double trunk[] = {w * 0.42, h * 0.55, w * 0.58, h * 0.55,
                            w * 0.62, h * 0.92, w * 0.38, h * 0.92};
    // The count is of points, half the length of the array.
    Polygon(cr, trunk, 4);
    Body(cr, kDarkWood, h * 0.55, h * 0.92);
    // Back clumps darker, front ones lighter: the crown reads round.
    Clump(cr, w * 0.3, h * 0.42, w * 0.22, Shade(kLeaf, 0.85f));
    Clump(cr, w * 0.7, h * 0.42, w * 0.22, Shade(kLeaf, 0.85f));
    Clump(cr, w * 0.5, h * 0.26, w * 0.28, kLeaf);
    // The front clumps also hide the flat top of the trunk: on a square canvas they hang down to
    // about 0.68h, and the trunk starts at 0.55h. Clump radii follow the width alone, so a much
    // taller canvas would pull the crown apart.
    Clump(cr, w * 0.36, h * 0.5, w * 0.2, Shade(kLeaf, 1.08f));
    Clump(cr, w * 0.64, h * 0.5, w * 0.2, Shade(kLeaf, 1.08f));
    // A few apples.
    const double apples[][2] = {{0.3, 0.35}, {0.62, 0.22}, {0.7, 0.5}, {0.45, 0.52}};
    for (const auto& a : apples) {
        Ellipse(cr, w * a[0], h * a[1], 8, 8);
        Body(cr, {228, 60, 52, 255}, h * a[1] - 8, h * a[1] + 8, 2);
    }
}

void DrawBush(PixelCanvas& c) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    ContactShadow(cr, w / 2, h * 0.85, w * 0.45, h * 0.12);
    Clump(cr, w * 0.3, h * 0.58, w * 0.24, Shade(kLeaf, 0.9f));
    Clump(cr, w * 0.7, h * 0.58, w * 0.24, Shade(kLeaf, 0.9f));
    // The middle clump comes after the side ones here, so it stands in front of them.
    Clump(cr, w * 0.5, h * 0.45, w * 0.3, Shade(kLeaf, 1.05f));
    const double berries[][2] = {{0.35, 0.4}, {0.58, 0.32}, {0.7, 0.55}, {0.45, 0.6}};
    for (const auto& b : berries) {
        Ellipse(cr, w * b[0], h * b[1], 5, 5);
        Body(cr, {246, 96, 140, 255}, h * b[1] - 5, h * b[1] + 5, 1.5);
    }
}

void DrawFlower(PixelCanvas& c) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height(), cx = w / 2, cy = h * 0.35;
    cairo_new_path(cr);
    cairo_move_to(cr, cx, h - 6);
    // Control points 4 to the left and then 4 to the right give a slight S-bend. The stem runs to
    // the flower's centre, where petals and disc cover its end.
    cairo_curve_to(cr, cx - 4, h * 0.7, cx + 4, h * 0.55, cx, cy);
    Line(cr, Shade(kLeaf, 0.8f), 4);
    Ellipse(cr, cx + 8, h * 0.7, 8, 4);
    Body(cr, kLeaf, h * 0.7 - 4, h * 0.7 + 4, 2);
    double r = w * 0.2;
    for (int k = 0; k < 5; ++k) {
        // Taking off a quarter turn points the first petal up, as y grows downward. Neighbouring
        // centres are about 1.18r apart and petals 1.5r wide, so they overlap into a closed ring.
        double a = k * 2 * kPi / 5 - kPi / 2;
        Ellipse(cr, cx + r * std::cos(a), cy + r * std::sin(a), r * 0.75, r * 0.75);
        Body(cr, {250, 118, 150, 255}, cy - r * 2, cy + r * 2, 2);
    }
    Ellipse(cr, cx, cy, r * 0.6, r * 0.6);
    Body(cr, kGold, cy - r, cy + r, 2);
}

void DrawRock(PixelCanvas& c) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    ContactShadow(cr, w / 2, h * 0.8, w * 0.46, h * 0.16);
    const double big[] = {w * 0.1,  h * 0.75, w * 0.16, h * 0.35, w * 0.42, h * 0.14, w * 0.74,
                          h * 0.22, w * 0.9,  h * 0.6,  w * 0.78, h * 0.82, w * 0.3,  h * 0.86};
    Polygon(cr, big, 7);
    Body(cr, kStone, h * 0.14, h * 0.86);
    Gleam(cr, w * 0.38, h * 0.32, w * 0.18, h * 0.1, 0.5);
    cairo_new_path(cr);
    cairo_move_to(cr, w * 0.5, h * 0.3);
    cairo_line_to(cr, w * 0.56, h * 0.5);
    cairo_line_to(cr, w * 0.5, h * 0.62);
    Line(cr, WithAlpha(Shade(kStone, 0.6f), 160), 2);
}

void DrawSun(PixelCanvas& c) {
    cairo_t* cr = c.cr();
    // Only the width is read and cx serves both axes, so the canvas is expected to be square.
    double w = c.width(), cx = w / 2, r = w * 0.26;
    for (int k = 0; k < 12; ++k) {
        double a = k * 2 * kPi / 12;
        // Rays are 30 degrees apart and 0.28 radians, about 16 degrees, wide at the base, which
        // leaves gaps of about 14 degrees between them.
        double ca = std::cos(a), sa = std::sin(a), ca2 = std::cos(a + 0.14),
               sa2 = std::sin(a + 0.14), ca1 = std::cos(a - 0.14), sa1 = std::sin(a - 0.14);
        const double ray[] = {cx + ca1 * r * 1.15, cx + sa1 * r * 1.15, cx + ca * w * 0.47,
                              cx + sa * w * 0.47,  cx + ca2 * r * 1.15, cx + sa2 * r * 1.15};
        Polygon(cr, ray, 3);
        Body(cr, {255, 186, 60, 255}, cx - w / 2, cx + w / 2, 2.5);
    }
    Ellipse(cr, cx, cx, r, r);
    cairo_pattern_t* g = cairo_pattern_create_radial(cx - r * 0.3, cx - r * 0.3, 0, cx, cx, r);
    cairo_pattern_add_color_stop_rgb(g, 0, 1, 0.97, 0.6);
    cairo_pattern_add_color_stop_rgb(g, 1, 1, 0.78, 0.2);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetColour(cr, {214, 140, 30, 235});
    cairo_set_line_width(cr, kOutline);
    cairo_stroke(cr);
    // A friendly face.
    for (int side : {-1, 1}) {
        Ellipse(cr, cx + side * r * 0.35, cx - r * 0.1, r * 0.09, r * 0.13);
        SetColour(cr, {120, 70, 20, 255});
        cairo_fill(cr);
        Ellipse(cr, cx + side * r * 0.6, cx + r * 0.22, r * 0.13, r * 0.08);
        SetColour(cr, {250, 130, 90, 140});
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    // With y growing downward, angles between 0 and half a turn lie below the centre, so the arc
    // curves as a smile.
    cairo_arc(cr, cx, cx + r * 0.1, r * 0.35, 0.35, kPi - 0.35);
    Line(cr, {120, 70, 20, 255}, 4);
}

void DrawSign(PixelCanvas& c) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    ContactShadow(cr, w / 2, h * 0.92, w * 0.22, h * 0.05);
    // The post begins at 0.4h, behind the board, whose lower edge at 8 + 0.48h hides the joint.
    RoundedRect(cr, w / 2 - 7, h * 0.4, 14, h * 0.55, 4);
    Body(cr, kDarkWood, h * 0.4, h * 0.95);
    RoundedRect(cr, 6, 8, w - 12, h * 0.48, 10);
    Body(cr, kWood, 8, h * 0.56);
    for (double y : {h * 0.2, h * 0.36}) {
        cairo_new_path(cr);
        cairo_move_to(cr, 14, y);
        cairo_line_to(cr, w - 14, y);
        Line(cr, WithAlpha(Shade(kWood, 0.7f), 150), 2);
    }
    // An arrow painted on the board.
    const double arrow[] = {w * 0.22, h * 0.24, w * 0.6,  h * 0.24, w * 0.6,  h * 0.16, w * 0.8,
                            h * 0.3,  w * 0.6,  h * 0.44, w * 0.6,  h * 0.36, w * 0.22, h * 0.36};
    Polygon(cr, arrow, 7);
    Body(cr, kCream, h * 0.16, h * 0.44, 2.5);
}

}  // namespace farm
