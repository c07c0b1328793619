#include "art/pixel_canvas.h"

#include <algorithm>
#include <cmath>

namespace farm {

namespace {

template <class F>
void ForEachPixel(SDL_Surface& s, F f) {
    for (int y = 0; y < s.h; ++y) {
        auto* row = static_cast<uint8_t*>(s.pixels) + y * s.pitch;
        for (int x = 0; x < s.w; ++x) f(row + x * 4);
    }
}

}  // namespace

PixelCanvas::PixelCanvas(int width, int height)
    : surface_(SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32,
                                              SDL_PIXELFORMAT_RGBA32)) {
    if (surface_) SDL_FillRect(surface_.get(), nullptr, 0);
}

PixelCanvas::PixelCanvas(SurfacePtr surface) {
    if (!surface) return;
    if (surface->format->format == SDL_PIXELFORMAT_RGBA32)
        surface_ = std::move(surface);
    else
        surface_.reset(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

Rgba PixelCanvas::At(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {0, 0, 0, 0};
    const auto* p = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

void PixelCanvas::Blend(int x, int y, Rgba c, float coverage) {
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return;
    float sa = c.a / 255.0f * std::clamp(coverage, 0.0f, 1.0f);
    if (sa <= 0) return;
    auto* p = static_cast<uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
    float da = p[3] / 255.0f;
    float oa = sa + da * (1 - sa);
    auto mix = [&](uint8_t s, uint8_t d) {
        return static_cast<uint8_t>(std::lround((s * sa + d * da * (1 - sa)) / oa));
    };
    p[0] = mix(c.r, p[0]);
    p[1] = mix(c.g, p[1]);
    p[2] = mix(c.b, p[2]);
    p[3] = static_cast<uint8_t>(std::lround(oa * 255));
}

void PixelCanvas::Fill(Rgba c) {
    if (surface_)
        SDL_FillRect(surface_.get(), nullptr, SDL_MapRGBA(surface_->format, c.r, c.g, c.b, c.a));
}

template <class Distance>
void PixelCanvas::FillShape(float x0, float y0, float x1, float y1, Rgba c, Distance distance) {
    if (!surface_) return;
    int ix0 = std::max(0, static_cast<int>(std::floor(x0)) - 1);
    int iy0 = std::max(0, static_cast<int>(std::floor(y0)) - 1);
    int ix1 = std::min(surface_->w - 1, static_cast<int>(std::ceil(x1)) + 1);
    int iy1 = std::min(surface_->h - 1, static_cast<int>(std::ceil(y1)) + 1);
    for (int y = iy0; y <= iy1; ++y)
        for (int x = ix0; x <= ix1; ++x) {
            float d = distance(x + 0.5f, y + 0.5f);
            float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
            if (coverage > 0) Blend(x, y, c, coverage);
        }
}

void PixelCanvas::FillRoundedRect(float x, float y, float w, float h, float radius, Rgba c) {
    float r = std::clamp(radius, 0.0f, std::min(w, h) / 2);
    float cx = x + w / 2, cy = y + h / 2;
    float hx = w / 2 - r, hy = h / 2 - r;
    FillShape(x, y, x + w, y + h, c, [=](float px, float py) {
        float qx = std::fabs(px - cx) - hx, qy = std::fabs(py - cy) - hy;
        float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
        return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
    });
}

void PixelCanvas::FillEllipse(float cx, float cy, float rx, float ry, Rgba c) {
    if (rx <= 0 || ry <= 0) return;
    float scale = std::min(rx, ry);
    FillShape(cx - rx, cy - ry, cx + rx, cy + ry, c, [=](float px, float py) {
        float nx = (px - cx) / rx, ny = (py - cy) / ry;
        return (std::sqrt(nx * nx + ny * ny) - 1) * scale;
    });
}

void PixelCanvas::StrokeLine(float x0, float y0, float x1, float y1, float thickness, Rgba c) {
    float r = thickness / 2;
    float dx = x1 - x0, dy = y1 - y0;
    float len2 = std::max(dx * dx + dy * dy, 1e-6f);
    FillShape(std::min(x0, x1) - r, std::min(y0, y1) - r, std::max(x0, x1) + r,
              std::max(y0, y1) + r, c, [=](float px, float py) {
                  float t = std::clamp(((px - x0) * dx + (py - y0) * dy) / len2, 0.0f, 1.0f);
                  float ex = px - (x0 + t * dx), ey = py - (y0 + t * dy);
                  return std::sqrt(ex * ex + ey * ey) - r;
              });
}

void PixelCanvas::Paste(const SDL_Surface* picture, int x, int y, int w, int h) {
    if (!surface_ || !picture || w <= 0 || h <= 0) return;
    SurfacePtr source(
        SDL_ConvertSurfaceFormat(const_cast<SDL_Surface*>(picture), SDL_PIXELFORMAT_RGBA32, 0));
    if (!source) return;
    if (source->w != w || source->h != h) {
        // Scaled with alpha premultiplied, so that transparent pixels do not bleed dark edges.
        ForEachPixel(*source, [](uint8_t* p) {
            for (int i = 0; i < 3; ++i) p[i] = static_cast<uint8_t>(p[i] * p[3] / 255);
        });
        SurfacePtr scaled(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
        if (!scaled || SDL_SoftStretchLinear(source.get(), nullptr, scaled.get(), nullptr) != 0)
            return;
        ForEachPixel(*scaled, [](uint8_t* p) {
            if (p[3] == 0) return;
            for (int i = 0; i < 3; ++i)
                p[i] = static_cast<uint8_t>(std::min(255, p[i] * 255 / p[3]));
        });
        source = std::move(scaled);
    }
    // SDL's blit darkens half-covered pixels laid on transparent ones; blend them here instead.
    for (int sy = 0; sy < h; ++sy) {
        const auto* row = static_cast<const uint8_t*>(source->pixels) + sy * source->pitch;
        for (int sx = 0; sx < w; ++sx) {
            const uint8_t* p = row + sx * 4;
            if (p[3] != 0) Blend(x + sx, y + sy, {p[0], p[1], p[2], p[3]});
        }
    }
}

}  // namespace farm
