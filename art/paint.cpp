/*
 * Paints farm shapes on a cairo context in two steps: a path function replaces the current path,
 * then Body, Flat or Line paints it and uses it up. A path must therefore be built again before it
 * is painted a second time. ContactShadow and Gleam do both steps themselves. Body and Line leave
 * their colour, line width and join set on the context.
 */
#include "art/paint.h"

#include <algorithm>
#include <cmath>

namespace farm::paint {

namespace {

constexpr double kPi = 3.14159265358979323846;

void AddStop(cairo_pattern_t* p, double at, Rgba c) {
    cairo_pattern_add_color_stop_rgba(p, at, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0);
}

void FillShaded(cairo_t* cr, Rgba base, double top, double bottom, bool preserve) {
    // An empty or reversed range becomes one pixel high, so the gradient has a direction to run
    // in.
    if (bottom <= top) bottom = top + 1;
    cairo_pattern_t* g = cairo_pattern_create_linear(0, top, 0, bottom);
    AddStop(g, 0, Shade(base, 1.22f));
    AddStop(g, 0.45, base);
    AddStop(g, 1, Shade(base, 0.8f));
    cairo_set_source(cr, g);
    if (preserve)
        cairo_fill_preserve(cr);
    else
        cairo_fill(cr);
    cairo_pattern_destroy(g);
}

}  // namespace

Rgba Shade(Rgba c, float f) {
    auto ch = [f](uint8_t v) {
        // Up to 1 the channel is scaled toward 0; above 1 it covers that share of the way to 255.
        // For 200, a factor of 0.55 gives 110 and 1.22 gives 212.
        float out = f <= 1 ? v * f : v + (255 - v) * (f - 1);
        return static_cast<uint8_t>(std::clamp(std::lround(out), 0L, 255L));
    };
    return {ch(c.r), ch(c.g), ch(c.b), c.a};
}

Rgba WithAlpha(Rgba c, uint8_t a) {
    c.a = a;
    return c;
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // The radius is held to half the shorter side: a 20 × 10 box asking for 8 gets 5. Width and
    // height must not be negative, as the clamp needs an upper bound of at least 0. Cairo joins
    // the arcs with the straight sides.
    r = std::clamp(r, 0.0, std::min(w, h) / 2);
    cairo_new_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // A zero scale would put the context in an error state, hence the minimum. The scale is undone
    // before any stroke, so outlines keep an even width.
    cairo_scale(cr, std::max(rx, 0.01), std::max(ry, 0.01));
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_close_path(cr);
}

void Polygon(cairo_t* cr, const double* xy, int n) {
    cairo_new_path(cr);
    for (int i = 0; i < n; ++i) {
        // With n = 0 nothing is read from xy and the path stays empty.
        if (i == 0)
            cairo_move_to(cr, xy[0], xy[1]);
        else
            cairo_line_to(cr, xy[2 * i], xy[2 * i + 1]);
    }
    cairo_close_path(cr);
}

void Body(cairo_t* cr, Rgba base, double top, double bottom, double outline) {
    // Keeps the path for the outline, which is centred on the edge: half its width covers the
    // fill.
    FillShaded(cr, base, top, bottom, true);
    SetColour(cr, WithAlpha(Shade(base, 0.55f), 235));
    cairo_set_line_width(cr, outline);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void Flat(cairo_t* cr, Rgba base, double top, double bottom) {
    FillShaded(cr, base, top, bottom, false);
}

void Line(cairo_t* cr, Rgba c, double width) {
    SetColour(cr, c);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void ContactShadow(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, std::max(rx, 0.01), std::max(ry, 0.01));
    // The gradient is made for a unit circle, and the scale stretches both into an oval. Alpha
    // reaches 0 at the rim, so no edge shows.
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.1, 0.15, 0.05, 0.38);
    cairo_pattern_add_color_stop_rgba(g, 0.6, 0.1, 0.15, 0.05, 0.22);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.1, 0.15, 0.05, 0);
    cairo_set_source(cr, g);
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

void Gleam(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, std::max(rx, 0.01), std::max(ry, 0.01));
    // Built like the contact shadow, but white and fading evenly from `alpha` to 0.
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, alpha);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
    cairo_set_source(cr, g);
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

}  // namespace farm::paint
