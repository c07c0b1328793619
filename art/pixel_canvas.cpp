/*
 * Draws shapes and pictures through a cairo context into an image surface, converting pixels
 * between SDL's straight alpha and cairo's premultiplied alpha on the way in and out. Open sets up
 * both surface and context or leaves neither, so the context pointer alone tells whether a canvas
 * is usable; without it, drawing does nothing and queries return an empty result. Direct access to
 * pixel memory needs a flush before it and, after writing, a dirty mark, or cairo may work from
 * stale contents.
 */
#include "art/pixel_canvas.h"

#include <algorithm>
#include <cmath>

namespace farm {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Adding 127 before dividing rounds to nearest: 200 at alpha 128 becomes 25727 / 255 = 100.
uint32_t Premultiply(uint32_t argb) {
    uint32_t a = argb >> 24;
    if (a == 255) return argb;
    if (a == 0) return 0;
    auto ch = [&](int shift) { return (((argb >> shift) & 0xff) * a + 127) / 255 << shift; };
    return (a << 24) | ch(16) | ch(8) | ch(0);
}

// The round trip is lossy at partial alpha: 200 at alpha 128 is stored as 100 and comes back as
// 25564 / 128 = 199. The cap at 255 keeps a channel larger than its alpha from spilling into the
// next one.
uint32_t Unpremultiply(uint32_t argb) {
    uint32_t a = argb >> 24;
    if (a == 255 || a == 0) return a == 0 ? 0 : argb;
    auto ch = [&](int shift) {
        return std::min<uint32_t>(255, (((argb >> shift) & 0xff) * 255 + a / 2) / a) << shift;
    };
    return (a << 24) | ch(16) | ch(8) | ch(0);
}

}  // namespace

void SetColour(cairo_t* cr, Rgba c) {
    cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0);
}

void PixelCanvas::Open(int width, int height) {
    // A width or height of 0 or less becomes 1, so such a request still gives a usable canvas.
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    surface_.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_));
    // cairo reports failure through a non-null error object, so the status is checked, not the
    // pointer.
    if (cairo_surface_status(surface_.get()) != CAIRO_STATUS_SUCCESS) {
        surface_.reset();
        width_ = height_ = 0;
        return;
    }
    cr_.reset(cairo_create(surface_.get()));
    if (cairo_status(cr_.get()) != CAIRO_STATUS_SUCCESS) {
        cr_.reset();
        surface_.reset();
        width_ = height_ = 0;
    }
}

PixelCanvas::PixelCanvas(int width, int height) {
    Open(width, height);
}

// With originY 64, a shape at y = 70 lands on row 6 of this canvas. At and Pixels ignore the shift
// and count from the canvas's own first row.
PixelCanvas::PixelCanvas(int width, int height, int originY) {
    Open(width, height);
    if (!valid()) return;
    originY_ = originY;
    cairo_translate(cr_.get(), 0, -originY);
}

PixelCanvas::PixelCanvas(const SDL_Surface* surface) {
    if (!surface) return;
    SurfacePtr argb(
        SDL_ConvertSurfaceFormat(const_cast<SDL_Surface*>(surface), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!argb) return;
    Open(argb->w, argb->h);
    if (!valid()) return;
    cairo_surface_flush(surface_.get());
    auto* dst = cairo_image_surface_get_data(surface_.get());
    int stride = cairo_image_surface_get_stride(surface_.get());
    for (int y = 0; y < argb->h; ++y) {
        const auto* in = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
        auto* out = reinterpret_cast<uint32_t*>(dst + y * stride);
        for (int x = 0; x < argb->w; ++x) out[x] = Premultiply(in[x]);
    }
    cairo_surface_mark_dirty(surface_.get());
}

SurfacePtr PixelCanvas::ToSurface() const {
    if (!valid()) return nullptr;
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!s) return nullptr;
    cairo_surface_flush(surface_.get());
    const auto* src = cairo_image_surface_get_data(surface_.get());
    int stride = cairo_image_surface_get_stride(surface_.get());
    for (int y = 0; y < height_; ++y) {
        const auto* in = reinterpret_cast<const uint32_t*>(src + y * stride);
        auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < width_; ++x) out[x] = Unpremultiply(in[x]);
    }
    return s;
}

unsigned char* PixelCanvas::Pixels() {
    if (!valid()) return nullptr;
    cairo_surface_flush(surface_.get());
    return cairo_image_surface_get_data(surface_.get());
}

int PixelCanvas::stride() const {
    return valid() ? cairo_image_surface_get_stride(surface_.get()) : 0;
}

void PixelCanvas::PixelsChanged() {
    if (valid()) cairo_surface_mark_dirty(surface_.get());
}

Rgba PixelCanvas::At(int x, int y) const {
    if (!valid() || x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    cairo_surface_flush(surface_.get());
    const auto* row = cairo_image_surface_get_data(surface_.get()) +
                      y * cairo_image_surface_get_stride(surface_.get());
    uint32_t p = Unpremultiply(reinterpret_cast<const uint32_t*>(row)[x]);
    return {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p),
            static_cast<uint8_t>(p >> 24)};
}

void PixelCanvas::Fill(Rgba c) {
    if (!valid()) return;
    cairo_t* cr = cr_.get();
    cairo_save(cr);
    // SOURCE replaces colour and alpha, so filling with alpha 0 clears the canvas; cairo's default
    // operator would leave it unchanged.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    SetColour(cr, c);
    cairo_paint(cr);
    cairo_restore(cr);
}

void PixelCanvas::FillRoundedRect(float x, float y, float w, float h, float radius, Rgba c) {
    if (!valid() || w <= 0 || h <= 0) return;
    cairo_t* cr = cr_.get();
    // A radius above half the shorter side would make the corner arcs cross: a 40 by 10 rectangle
    // asked for 8 gets 5.
    double r = std::clamp<double>(radius, 0, std::min(w, h) / 2.0);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
    SetColour(cr, c);
    cairo_fill(cr);
}

void PixelCanvas::FillEllipse(float cx, float cy, float rx, float ry, Rgba c) {
    if (!valid() || rx <= 0 || ry <= 0) return;
    cairo_t* cr = cr_.get();
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    // cairo keeps path points already transformed and outside the saved state, so the unit circle
    // stays an ellipse after the restore. The colour is set afterwards because the restore would
    // undo it.
    cairo_restore(cr);
    SetColour(cr, c);
    cairo_fill(cr);
}

void PixelCanvas::StrokeLine(float x0, float y0, float x1, float y1, float thickness, Rgba c) {
    if (!valid() || thickness <= 0) return;
    cairo_t* cr = cr_.get();
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, thickness);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    SetColour(cr, c);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void PixelCanvas::Paste(const SDL_Surface* picture, float x, float y, float w, float h) {
    if (!valid() || !picture || w <= 0 || h <= 0) return;
    PixelCanvas source(picture);
    if (!source.valid()) return;
    cairo_t* cr = cr_.get();
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, w / source.width(), h / source.height());
    // The source is anchored under the matrix in force here, so the translate and scale must come
    // first; a picture 64 wide pasted at w = 32 is drawn at half width.
    cairo_set_source_surface(cr, source.surface_.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    // Padding repeats the border pixels; without it, smoothing at the edge would blend in
    // transparency and fade the rim.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_rectangle(cr, 0, 0, source.width(), source.height());
    cairo_fill(cr);
    cairo_restore(cr);
}

void PixelCanvas::Paste(const PixelCanvas& picture, float x, float y) {
    if (!valid() || !picture.valid()) return;
    cairo_t* cr = cr_.get();
    cairo_save(cr);
    // The picture's own originY plays no part here, so a band goes back into its whole picture
    // when its originY is passed as y.
    cairo_set_source_surface(cr, picture.surface_.get(), x, y);
    cairo_paint(cr);
    cairo_restore(cr);
}

}  // namespace farm
