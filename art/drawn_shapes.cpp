#include "art/drawn_shapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "art/paint.h"

namespace farm {

namespace {

/// Smooth value noise over a coarse grid, 0..1.
class ValueNoise {
  public:
    static constexpr int kMaxCells = 64;

    ValueNoise(int cells, std::mt19937& rng) : cells_(std::clamp(cells, 1, kMaxCells)) {
        std::uniform_real_distribution<float> u(0, 1);
        values_.resize(static_cast<size_t>(cells_) * cells_);
        for (float& v : values_) v = u(rng);
    }
    /// The row at y (0..1), `out.size()` samples across x (0..1), smoothly interpolated and
    /// wrapping so that the picture tiles. The blend down the grid is done once per cell.
    void Row(float y, std::vector<float>& out) const {
        float fy = y * cells_;
        int iy = static_cast<int>(fy);
        float ty = fy - iy;
        ty = ty * ty * (3 - 2 * ty);
        std::array<float, kMaxCells + 1> column;
        for (int x = 0; x <= cells_; ++x) column[x] = V(x, iy) + (V(x, iy + 1) - V(x, iy)) * ty;
        const float step = static_cast<float>(cells_) / out.size();
        for (size_t i = 0; i < out.size(); ++i) {
            float fx = i * step;
            int ix = std::min(static_cast<int>(fx), cells_ - 1);
            float tx = fx - ix;
            tx = tx * tx * (3 - 2 * tx);
            out[i] = column[ix] + (column[ix + 1] - column[ix]) * tx;
        }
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
    // The tile spans 16 world units; sizes below are in world units times `unit` pixels.
    const double unit = kSize / 16.0;
    std::mt19937 rng(20240611u);  // fixed: the same field every start
    ValueNoise broad(6, rng), fine(24, rng);
    // Drawn in bands: this canvas holds picture rows originY .. originY + height.
    unsigned char* pixels = c.Pixels();
    std::vector<float> broadRow(kSize), fineRow(kSize);
    for (int y = 0; y < c.height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(pixels + y * c.stride());
        float v = static_cast<float>(y + c.originY()) / kSize;
        broad.Row(v, broadRow);
        fine.Row(v, fineRow);
        for (int x = 0; x < kSize; ++x) {
            float shade = 0.7f * broadRow[x] + 0.3f * fineRow[x] - 0.5f;  // -0.5..0.5
            uint32_t r = Channel(108 + shade * 36), g = Channel(182 + shade * 40),
                     b = Channel(76 + shade * 22);
            row[x] = 0xff000000u | r << 16 | g << 8 | b;
        }
    }
    c.PixelsChanged();
    cairo_t* cr = c.cr();
    std::uniform_real_distribution<double> pos(0, kSize), tilt(-0.08 * unit, 0.08 * unit),
        len(0.22 * unit, 0.4 * unit), pick(0, 1);
    // Every band draws from the same random numbers and skips what falls outside it; a thing
    // near an edge is drawn again past the opposite edge, so that the tiles meet seamlessly.
    const double top = c.originY(), bottom = c.originY() + c.height();
    auto copies = [&](double v, double reach, double* out) {
        int n = 0;
        out[n++] = v;
        if (v < reach) out[n++] = v + kSize;
        if (v > kSize - reach) out[n++] = v - kSize;
        return n;
    };
    auto each = [&](double x, double y, double reach, auto draw) {
        double xs[3], ys[3];
        int nx = copies(x, reach, xs), ny = copies(y, reach, ys);
        for (int j = 0; j < ny; ++j) {
            if (ys[j] + reach < top || ys[j] - reach > bottom) continue;
            for (int i = 0; i < nx; ++i) draw(xs[i], ys[j]);
        }
    };
    // Tufts of three blades, light and dark, each colour stroked as one path.
    for (Rgba blade : {Rgba{146, 208, 98, 170}, Rgba{70, 132, 52, 150}}) {
        cairo_new_path(cr);
        for (int i = 0; i < 290; ++i) {
            double x = pos(rng), y = pos(rng), l = len(rng), t = tilt(rng);
            each(x, y, 0.5 * unit, [&](double px, double py) {
                for (int k = -1; k <= 1; ++k) {
                    cairo_move_to(cr, px + k * 0.08 * unit, py);
                    cairo_line_to(cr, px + k * 0.14 * unit + t, py - l * (k == 0 ? 1.0 : 0.75));
                }
            });
        }
        paint::Line(cr, blade, 0.065 * unit);
    }
    // Clover patches and small daisies, few enough that the grass stays calm.
    for (int i = 0; i < 10; ++i) {
        double x = pos(rng), y = pos(rng), rx = (0.8 + 0.45 * pick(rng)) * unit,
               ry = (0.44 + 0.25 * pick(rng)) * unit;
        each(x, y, rx + 2, [&](double px, double py) {
            paint::Ellipse(cr, px, py, rx, ry);
            SetColour(cr, {84, 160, 62, 70});
            cairo_fill(cr);
        });
    }
    const double petal = 0.075 * unit;
    for (int i = 0; i < 22; ++i) {
        double x = pos(rng), y = pos(rng);
        Rgba colour = pick(rng) < 0.6 ? Rgba{252, 252, 244, 235} : Rgba{252, 220, 80, 235};
        each(x, y, 3 * petal, [&](double px, double py) {
            for (int k = 0; k < 5; ++k) {
                double a = k * 2 * 3.14159265 / 5;
                paint::Ellipse(cr, px + 1.35 * petal * std::cos(a), py + 1.35 * petal * std::sin(a),
                               petal, petal);
                paint::Body(cr, colour, py - 2 * petal, py + 2 * petal, 1);
            }
            paint::Ellipse(cr, px, py, 0.75 * petal, 0.75 * petal);
            paint::Flat(cr, {240, 170, 40, 255}, py - petal, py + petal);
        });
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
