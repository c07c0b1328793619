#pragma once
// The soft oval every drop shadow draws, generated once per set of texture parameters and shared
// through the engine registry (one cache slot for the whole run).
#include "platform/game_object.h"
#include "platform/render.h"
#include "platform/runtime_textures.h"

namespace farm {

struct OvalShadowParams {
    int width = 96;
    int height = 48;
    bool softEdge = true;
    float feather = 0.15f;
    bool pixelArt = false;
    /// Same sizes and flags, and the feather within a relative 1e-6.
    bool SameAs(const OvalShadowParams& o) const;
};

/// White pixels whose alpha traces the oval inscribed in the texture: a smoothstep over the
/// feathered rim, or a hard cut at the ellipse.
RuntimeImage MakeOvalShadowImage(const OvalShadowParams& params);

/// The cached sprite "GeneratedOvalShadow" (centre pivot, 100 pixels a unit) for `params`;
/// regenerated, replacing the cache, when the parameters differ from the cached ones.
SpriteRef SharedOvalShadowSprite(Engine& engine, OvalShadowParams params);

}  // namespace farm
