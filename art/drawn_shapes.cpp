#include "art/drawn_shapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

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

PixelCanvas DrawGround() {
    constexpr int kSize = 1024;
    PixelCanvas c(kSize, kSize);
    if (!c.valid()) return c;
    std::mt19937 rng(20240611u);  // fixed: the same field every start
    ValueNoise broad(8, rng), fine(32, rng);
    SDL_Surface* s = c.surface();
    for (int y = 0; y < kSize; ++y) {
        auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < kSize; ++x) {
            float u = static_cast<float>(x) / kSize, v = static_cast<float>(y) / kSize;
            float shade = 0.65f * broad.At(u, v) + 0.35f * fine.At(u, v) - 0.5f;  // -0.5..0.5
            uint8_t* p = row + x * 4;
            p[0] = Channel(92 + shade * 40);
            p[1] = Channel(160 + shade * 50);
            p[2] = Channel(66 + shade * 24);
            p[3] = 255;
        }
    }
    std::uniform_real_distribution<float> pos(0, kSize), tilt(-3, 3), len(6, 12), pick(0, 1);
    for (int i = 0; i < 4500; ++i) {
        float x = pos(rng), y = pos(rng), l = len(rng);
        bool light = pick(rng) < 0.5f;
        Rgba blade = light ? Rgba{130, 196, 92, 150} : Rgba{56, 112, 44, 150};
        c.StrokeLine(x, y, x + tilt(rng), y - l, 2.2f, blade);
    }
    for (int i = 0; i < 90; ++i) {
        float x = pos(rng), y = pos(rng);
        Rgba petal = pick(rng) < 0.6f ? Rgba{250, 250, 240, 230} : Rgba{250, 214, 70, 230};
        for (int k = 0; k < 5; ++k) {
            float a = k * 2 * 3.14159f / 5;
            c.FillEllipse(x + 3.2f * std::cos(a), y + 3.2f * std::sin(a), 2.4f, 2.4f, petal);
        }
        c.FillEllipse(x, y, 1.8f, 1.8f, {240, 170, 40, 255});
    }
    return c;
}

PixelCanvas DrawFence() {
    PixelCanvas c(256, 96);
    const Rgba dark{96, 62, 32, 255}, wood{164, 112, 62, 255};
    for (float y : {28.0f, 60.0f}) {
        c.FillRoundedRect(2, y - 2, 252, 16, 4, dark);
        c.FillRoundedRect(4, y, 248, 12, 3, wood);
    }
    for (float x : {14.0f, 120.0f, 226.0f}) {
        c.FillRoundedRect(x - 2, 4, 20, 90, 6, dark);
        c.FillRoundedRect(x, 6, 16, 86, 5, wood);
        c.StrokeLine(x + 5, 14, x + 5, 80, 2, {186, 134, 80, 255});
    }
    return c;
}

PixelCanvas DrawPanel() {
    PixelCanvas c(128, 128);
    c.FillRoundedRect(0, 0, 128, 128, 28, {190, 168, 134, 255});
    c.FillRoundedRect(5, 5, 118, 118, 23, {252, 248, 238, 255});
    return c;
}

PixelCanvas DrawButton() {
    PixelCanvas c(192, 80);
    c.FillRoundedRect(0, 0, 192, 80, 24, {176, 176, 176, 255});
    c.FillRoundedRect(2, 2, 188, 70, 22, {255, 255, 255, 255});
    c.FillRoundedRect(10, 6, 172, 22, 11, {255, 255, 255, 90});
    return c;
}

PixelCanvas DrawTopbar() {
    PixelCanvas c(512, 96);
    // Drawn taller than the canvas so that only the lower corners show rounded.
    c.FillRoundedRect(0, -40, 512, 136, 32, {200, 200, 200, 255});
    c.FillRoundedRect(0, -40, 512, 130, 30, {255, 255, 255, 255});
    return c;
}

PixelCanvas DrawBarBackground() {
    PixelCanvas c(256, 32);
    c.FillRoundedRect(0, 0, 256, 32, 16, {24, 24, 24, 230});
    c.FillRoundedRect(2, 2, 252, 28, 14, {64, 64, 64, 220});
    return c;
}

PixelCanvas DrawBarFill() {
    PixelCanvas c(256, 32);
    c.FillRoundedRect(2, 2, 252, 28, 14, {222, 222, 222, 255});
    c.FillRoundedRect(6, 4, 244, 12, 6, {255, 255, 255, 255});
    return c;
}

PixelCanvas DrawShadow() {
    PixelCanvas c(128, 64);
    SDL_Surface* s = c.surface();
    if (!s) return c;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x) {
            float nx = (x + 0.5f - 64) / 64, ny = (y + 0.5f - 32) / 32;
            float d = nx * nx + ny * ny;
            if (d >= 1) continue;
            float a = (1 - d) * (1 - d);
            c.Blend(x, y, {0, 0, 0, static_cast<uint8_t>(std::lround(120 * a))});
        }
    return c;
}

PixelCanvas DrawWhite() {
    PixelCanvas c(1, 1);
    c.Fill({255, 255, 255, 255});
    return c;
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
