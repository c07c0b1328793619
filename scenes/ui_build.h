#pragma once
// Small helpers the area builders use to lay out UI elements and fetch sprites.
#include <string>

#include "platform/render.h"
#include "platform/ui.h"
#include "ui/palette.h"

namespace farm {

/// Where a UI element sits in its parent: anchors and pivot (0..1), offset and size in canvas
/// units of the 1920 × 1080 reference.
struct UiBox {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position{0, 0};
    Vec2 size{100, 100};

    /// Pinned to one point of the parent (x, y in 0..1), pivot on the same point.
    static UiBox Pinned(Vec2 anchor, Vec2 position, Vec2 size) {
        return {anchor, anchor, anchor, position, size};
    }
    /// A strip across the parent's top edge.
    static UiBox TopStrip(float height, float inset = 0) {
        return {{0, 1}, {1, 1}, {0.5f, 1}, {0, -inset}, {0, height}};
    }
};

/// The sprite of that name, or nullptr (headless runs have no art).
SpriteRef Art(Engine& engine, const std::string& name);

/// A new UI object under `parent` with its RectTransform set from `box`.
GameObject& MakeUi(Engine& engine, std::string name, GameObject& parent, const UiBox& box);
/// An image on `object` showing the named sprite.
Image& AddImage(GameObject& object, const std::string& spriteName, Color color = {});
/// A text label on `object`.
Text& AddText(GameObject& object, std::string text, float fontSize,
              Text::Align alignment = Text::Align::Center, Color color = {});

}  // namespace farm
