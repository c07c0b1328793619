/*
 * Draws an oval into a pixel image and keeps one finished sprite in the engine for reuse.
 * SharedOvalShadowSprite returns the kept sprite while the requested parameters match; otherwise
 * it renders a new image, uploads it as a texture and replaces the kept sprite.
 */
#include "effects/oval_shadow_sprite.h"
#include "platform/engine.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace farm {

namespace {

// Bigger would only cost start-up memory: the shadow is drawn scaled anyway.
constexpr int kMaxSide = 1024;

struct OvalShadowCache {
    SpriteRef sprite;
    OvalShadowParams requested;  ///< as asked, before clamping: a bad value warns once
};

}  // namespace

bool OvalShadowParams::SameAs(const OvalShadowParams& o) const {
    // The feather tolerance is relative to the larger of the two values, and the <= lets two zeros
    // match.
    const float scale = std::max(std::fabs(feather), std::fabs(o.feather));
    return width == o.width && height == o.height && softEdge == o.softEdge &&
           pixelArt == o.pixelArt && std::fabs(feather - o.feather) <= 1e-6f * scale;
}

RuntimeImage MakeOvalShadowImage(const OvalShadowParams& params) {
    RuntimeImage image;
    image.width = params.width;
    image.height = params.height;
    image.pointSampling = params.pixelArt;
    image.rgba.resize(static_cast<size_t>(params.width) * params.height * 4);
    // Keeps a feather of 0 or less from dividing by zero; the edge then becomes almost hard.
    const float divisor = std::max(params.feather, 0.0001f);
    for (int y = 0; y < params.height; ++y) {
        for (int x = 0; x < params.width; ++x) {
            // Pixel centres are mapped to -1..1, which keeps the oval symmetric: in an image 4
            // wide, x = 0 gives -0.75 and x = 3 gives 0.75.
            const float u = (x + 0.5f) / params.width * 2 - 1;
            const float v = (y + 0.5f) / params.height * 2 - 1;
            const float d = u * u + v * v;
            float alpha;
            if (params.softEdge) {
                // With feather 0.15, alpha is full up to d = 0.85, one half at d = 0.925 and zero
                // from d = 1 outwards.
                const float t = std::clamp((1 - d) / divisor, 0.0f, 1.0f);
                alpha = t * t * (3 - 2 * t);
            } else {
                alpha = d <= 1 ? 1.0f : 0.0f;
            }
            uint8_t* p = &image.rgba[(static_cast<size_t>(y) * params.width + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(std::lround(alpha * 255));
        }
    }
    return image;
}

SpriteRef SharedOvalShadowSprite(Engine& engine, OvalShadowParams params) {
    // NaN or infinity would fail the comparison in SameAs even against itself, so each call would
    // render and upload a new texture.
    if (!std::isfinite(params.feather)) params.feather = OvalShadowParams{}.feather;
    OvalShadowCache& cache = engine.Get<OvalShadowCache>();
    if (cache.sprite && cache.requested.SameAs(params)) return cache.sprite;
    cache.requested = params;
    if (params.width < 1 || params.height < 1 || params.width > kMaxSide ||
        params.height > kMaxSide) {
        engine.log().Warning("AutoOvalShadow2D: texture size " + std::to_string(params.width) +
                             " x " + std::to_string(params.height) + " is out of 1.." +
                             std::to_string(kMaxSide) + "; clamped");
        params.width = std::clamp(params.width, 1, kMaxSide);
        params.height = std::clamp(params.height, 1, kMaxSide);
    }

    auto sprite = std::make_shared<Sprite>();
    sprite->name = "GeneratedOvalShadow";
    sprite->width = params.width;
    sprite->height = params.height;
    sprite->pixelsPerUnit = 100;
    sprite->pivot = {0.5f, 0.5f};
    sprite->texture = engine.Get<RuntimeTextures>().Upload(MakeOvalShadowImage(params));
    cache.sprite = std::move(sprite);
    return cache.sprite;
}

}  // namespace farm
