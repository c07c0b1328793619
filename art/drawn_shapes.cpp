#include "art/drawn_shapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

#include "art/paint.h"

namespace farm {

namespace {

/// Smooth value noise over a coarse grid, 0..1.
class ValueNoise {
  public:
    ValueNoise(int cells, std::mt19937& rng) : cells_(cells) {
        std::uniform_real_distribution<float> u(0, 1);
        values_.resize(static_cast<size_t>(cells) * cells);
        for (float& v : values_) v = u(rng);
    }
    /// At (x, y) in 0..1, wrapping so that the picture tiles.
    float At(float x, float y) const {
        float fx = x * cells_, fy = y * cells_;
        int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
        float tx = fx - ix, ty = fy - iy;
        tx = tx * tx * (3 - 2 * tx);
        ty = ty * ty * (3 - 2 * ty);
        float a = V(ix, iy), b = V(ix + 1, iy), c = V(ix, iy + 1), d = V(ix + 1, iy + 1);
        return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
    }

  private:
    float V(int x, int y) const { return values_[(y % cells_) * cells_ + (x % cells_)]; }
    int cells_;
    std::vector<float> values_;
};

uint8_t Channel(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f));
}

}  // namespace

void DrawGround(PixelCanvas& c) {
    const int kSize = c.width();
    if (!c.valid()) return;
    std::mt19937 rng(20240611u);  // fixed: the same field every start
    ValueNoise broad(6, rng), fine(24, rng);
    // Drawn in bands: this canvas holds picture rows originY .. originY + height.
    unsigned char* pixels = c.Pixels();
    for (int y = 0; y < c.height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(pixels + y * c.stride());
        float v = static_cast<float>(y + c.originY()) / kSize;
        for (int x = 0; x < kSize; ++x) {
            float u = static_cast<float>(x) / kSize;
            float shade = 0.7f * broad.At(u, v) + 0.3f * fine.At(u, v) - 0.5f;  // -0.5..0.5
            uint32_t r = Channel(108 + shade * 36), g = Channel(182 + shade * 40),
                     b = Channel(76 + shade * 22);
            row[x] = 0xff000000u | r << 16 | g << 8 | b;
        }
    }
    c.PixelsChanged();
    cairo_t* cr = c.cr();
    std::uniform_real_distribution<double> pos(0, kSize), tilt(-2.5, 2.5), len(7, 13), pick(0, 1);
    // Every band draws from the same random numbers and skips what falls outside it.
    const double top = c.originY(), bottom = c.originY() + c.height();
    auto inBand = [&](double y, double reach) { return y + reach >= top && y - reach <= bottom; };
    // Tufts of three blades, light and dark, each colour stroked as one path.
    for (Rgba blade : {Rgba{146, 208, 98, 170}, Rgba{70, 132, 52, 150}}) {
        cairo_new_path(cr);
        for (int i = 0; i < 1100; ++i) {
            double x = pos(rng), y = pos(rng), l = len(rng), t = tilt(rng);
            if (!inBand(y, 16)) continue;
            for (int k = -1; k <= 1; ++k) {
                cairo_move_to(cr, x + k * 2.5, y);
                cairo_line_to(cr, x + k * 4.5 + t, y - l * (k == 0 ? 1.0 : 0.75));
            }
        }
        paint::Line(cr, blade, 2);
    }
    // Clover patches and small daisies, few enough that the grass stays calm.
    for (int i = 0; i < 40; ++i) {
        double x = pos(rng), y = pos(rng), rx = 26 + 14 * pick(rng), ry = 14 + 8 * pick(rng);
        if (!inBand(y, ry + 2)) continue;
        paint::Ellipse(cr, x, y, rx, ry);
        SetColour(cr, {84, 160, 62, 70});
        cairo_fill(cr);
    }
    for (int i = 0; i < 70; ++i) {
        double x = pos(rng), y = pos(rng);
        Rgba petal = pick(rng) < 0.6 ? Rgba{252, 252, 244, 235} : Rgba{252, 220, 80, 235};
        if (!inBand(y, 8)) continue;
        for (int k = 0; k < 5; ++k) {
            double a = k * 2 * 3.14159265 / 5;
            c.FillEllipse(x + 3.2 * std::cos(a), y + 3.2 * std::sin(a), 2.4f, 2.4f, petal);
        }
        c.FillEllipse(x, y, 1.8f, 1.8f, {240, 170, 40, 255});
    }
}

void DrawPanel(PixelCanvas& c) {
    c.FillRoundedRect(0, 0, 128, 128, 28, {190, 168, 134, 255});
    c.FillRoundedRect(5, 5, 118, 118, 23, {252, 248, 238, 255});
}

void DrawButton(PixelCanvas& c) {
    c.FillRoundedRect(0, 0, 192, 80, 24, {176, 176, 176, 255});
    c.FillRoundedRect(2, 2, 188, 70, 22, {255, 255, 255, 255});
    c.FillRoundedRect(10, 6, 172, 22, 11, {255, 255, 255, 90});
}

void DrawTopbar(PixelCanvas& c) {
    // Drawn taller than the canvas so that only the lower corners show rounded.
    c.FillRoundedRect(0, -40, 512, 136, 32, {200, 200, 200, 255});
    c.FillRoundedRect(0, -40, 512, 130, 30, {255, 255, 255, 255});
}

void DrawBarBackground(PixelCanvas& c) {
    c.FillRoundedRect(0, 0, 256, 32, 16, {24, 24, 24, 230});
    c.FillRoundedRect(2, 2, 252, 28, 14, {64, 64, 64, 220});
}

void DrawBarFill(PixelCanvas& c) {
    c.FillRoundedRect(2, 2, 252, 28, 14, {222, 222, 222, 255});
    c.FillRoundedRect(6, 4, 244, 12, 6, {255, 255, 255, 255});
}

void DrawShadow(PixelCanvas& c) {
    cairo_t* cr = c.cr();
    if (!cr) return;
    // Alpha falls as (1 - d²)² from the middle (d: 0..1 to the rim), 120 at the peak.
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    for (int i = 0; i <= 8; ++i) {
        double d = i / 8.0, a = (1 - d * d) * (1 - d * d) * 120 / 255.0;
        cairo_pattern_add_color_stop_rgba(g, d, 0, 0, 0, a);
    }
    cairo_translate(cr, 64, 32);
    cairo_scale(cr, 64, 32);
    cairo_arc(cr, 0, 0, 1, 0, 2 * 3.14159265358979);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_identity_matrix(cr);
}

void DrawWhite(PixelCanvas& c) {
    c.Fill({255, 255, 255, 255});
}

void DrawSoil(PixelCanvas& c) {
    float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    float cy = h * 0.82f, rx = w * 0.46f, ry = h * 0.15f;
    c.FillEllipse(w / 2, cy, rx, ry, {98, 64, 36, 255});
    c.FillEllipse(w / 2, cy - ry * 0.15f, rx * 0.94f, ry * 0.8f, {134, 90, 52, 255});
    for (int i = -2; i <= 2; ++i) {
        float y = cy + i * ry * 0.3f;
        float half = rx * 0.8f * std::sqrt(std::max(0.0f, 1 - (i * 0.3f) * (i * 0.3f)));
        c.StrokeLine(w / 2 - half, y, w / 2 + half, y, 2.5f, {92, 58, 32, 200});
    }
}

}  // namespace farm
