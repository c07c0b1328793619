#pragma once
// Small helpers the area builders use to lay out UI elements, fetch sprites and build the pieces
// every panel repeats (straw buttons, the close button, bars and meters).
#include <string>
#include <vector>

#include "platform/render.h"
#include "platform/ui.h"
#include "scenes/texts.h"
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
    /// Stretched over the whole parent.
    static UiBox Full() { return Stretch({0, 0}, {0, 0}); }
    /// Stretched over the parent, moved by `position` and grown by `sizeDelta` (negative: inset).
    static UiBox Stretch(Vec2 position, Vec2 sizeDelta) {
        return {{0, 0}, {1, 1}, {0.5f, 0.5f}, position, sizeDelta};
    }
    /// A strip across the parent's top edge.
    static UiBox TopStrip(float height, float inset = 0) {
        return {{0, 1}, {1, 1}, {0.5f, 1}, {0, -inset}, {0, height}};
    }
};

/// The sprite of that name, or nullptr (headless runs have no art).
SpriteRef Art(Engine& engine, const std::string& name);

/// A canvas of the game's own on the 1920 × 1080 reference over the whole screen, matching width
/// and height evenly; drawn by `sortingOrder`.
Canvas& MakeCanvas(Engine& engine, std::string name, int sortingOrder = 0);
/// A new UI object under `parent` with its RectTransform set from `box`.
GameObject& MakeUi(Engine& engine, std::string name, GameObject& parent, const UiBox& box);
/// An image on `object` showing the named sprite.
Image& AddImage(GameObject& object, const std::string& spriteName, Color color = {});
/// A text label on `object`.
Text& AddText(GameObject& object, std::string text, float fontSize,
              Text::Align alignment = Text::Align::Center, Color color = {});

/// A wooden panel: the "panel" frame in the panel colour.
GameObject& MakePanel(Engine& engine, std::string name, GameObject& parent, const UiBox& box);
/// A panel's bold "Title" in the player's language, in a strip `inset` below its top edge.
Text& AddTitle(Engine& engine, GameObject& panel, float height, float inset, float fontSize,
               texts::Translations title);

/// A picture that keeps its aspect and lets taps through to what lies under it.
Image& AddPicture(Engine& engine, std::string name, GameObject& parent, const UiBox& box,
                  const std::string& spriteName, Color color = {});
/// A bold label on one line, for figures and names.
Text& AddFigure(Engine& engine, std::string name, GameObject& parent, const UiBox& box,
                float fontSize, Text::Align alignment = Text::Align::Left,
                Color color = palette::kText);

/// A straw button: the "button" frame in the button colour, taking taps.
Button& MakeButton(Engine& engine, std::string name, GameObject& parent, const UiBox& box);
/// A bold centred "Caption" on a button's face.
Text& AddCaption(Engine& engine, GameObject& button, const UiBox& box, float fontSize,
                 std::string text = {}, Color color = palette::kPanel);
/// The same in the player's language.
Text& AddCaption(Engine& engine, GameObject& button, const UiBox& box, float fontSize,
                 texts::Translations caption, Color color = palette::kPanel);
/// A straw button with its caption in the player's language across the whole face.
Button& BuildCaptionButton(Engine& engine, std::string name, GameObject& parent, const UiBox& box,
                           float fontSize, texts::Translations caption);

/// The side of a panel's square close button, in its top-right corner.
inline constexpr Vec2 kCloseButtonSize{70, 70};
/// The panel's "CloseButton" with its cross; what a tap does is the caller's.
Button& BuildCloseButton(Engine& engine, GameObject& panel);
/// A tap on `button` hides `panel`.
void HideOnClick(Button& button, GameObject& panel);

/// A bar: its "bar_bg" track under a horizontal "Fill" inset by `fillInset`, empty; returns the
/// fill.
Image& BuildBar(Engine& engine, std::string name, GameObject& parent, const UiBox& box,
                Color fillColor, Vec2 fillInset = {0, 0});
/// A level meter's segments in a row across `meter`, left to right, lowest first; the meter
/// lights them.
void AddMeterSegments(Engine& engine, GameObject& meter, int count, Vec2 segmentSize, float pitch,
                      std::vector<Ref<Image>>& segments);

}  // namespace farm
