#pragma once
// What a frame draws, in drawing order: world sprites through the camera, then the UI canvas over
// them. Built by the engine from the scene; a renderer back end only walks these lists. The lists
// keep their capacity from frame to frame.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/render.h"
#include "platform/ui.h"

namespace farm {

struct SpriteDrawItem {
    const SpriteRenderer* renderer = nullptr;
    const Sprite* sprite = nullptr;
    Vec3 position;        ///< world
    float rotationZ = 0;  ///< degrees
    Vec2 size;            ///< world units, scale applied, sign kept for mirroring
    Vec2 pivot{0.5f, 0.5f};
    Color color;
    bool flipX = false, flipY = false;
};

struct UiDrawItem {
    enum class Kind { Image, Text };
    Kind kind = Kind::Image;
    const Graphic* graphic = nullptr;    ///< the Image or Text
    const Image* image = nullptr;        ///< set for images
    const Text* text = nullptr;          ///< set for texts
    const Material* material = nullptr;  ///< the graphic's, when it has one
    Vec2 corners[4];  ///< screen pixels: bottom-left, top-left, top-right, bottom-right
    Color color;      ///< alpha multiplied by the canvas groups above; a disabled button's tint
    /// Screen pixels per canvas unit along the element's height: the canvas scale times the
    /// scales of the element and its parents (font sizes scale with it).
    float scaleFactor = 1;
    /// Images: the part shown, 0..1 (fillAmount for a filled image, else 1), and how it fills.
    float fill = 1;
    Image::FillMethod fillMethod = Image::FillMethod::Horizontal;
};

struct DrawLists {
    const Camera* camera = nullptr;
    Color clearColor{0, 0, 0, 1};
    std::vector<SpriteDrawItem> sprites;  ///< back to front
    std::vector<UiDrawItem> ui;           ///< back to front

    /// Working memory of BuildDrawLists, kept between frames.
    struct Scratch {
        struct SpriteKey {
            int layer, order;
            uint64_t scene;
            int index;
        };
        /// An enabled renderer and its object, so that the build reads the object's pose
        /// without going through the renderer first.
        struct SpriteSource {
            const SpriteRenderer* renderer;
            const GameObject* object;
        };
        std::vector<SpriteSource> sources;  ///< last frame's drawing order
        std::vector<SpriteSource> order;
        /// Of the engine's renderer list when `sources` was filled.
        uint64_t listChanges = ~0ull;
        std::vector<SpriteKey> keys;
        std::vector<SpriteDrawItem> items;  ///< in `sources` order
        std::vector<Canvas*> canvases;
    } scratch;
};

/// Fills `out` for the engine's current scene (active, enabled, visible items only).
void BuildDrawLists(Engine& engine, DrawLists& out);

}  // namespace farm
