#pragma once
// The UI toolkit as components see it: canvas, rectangles, images, text labels, buttons, input
// fields, canvas groups, scrollbars and pointer events. Screen coordinates are pixels with the
// origin at the bottom left; canvas units are screen pixels divided by the canvas scale factor.
#include <array>
#include <string>

#include "platform/event.h"
#include "platform/game_object.h"
#include "platform/handle.h"
#include "platform/render.h"

namespace farm {

/// Root of a screen-space UI tree; scales like a canvas scaler with a reference resolution.
class Canvas : public Component {
  public:
    static constexpr const char* kTypeName = "Canvas";
    Vec2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 0.5f;  ///< 0 = match width, 1 = match height (log blend between)
    int sortingOrder = 0;
    /// Screen pixels per canvas unit for the current screen.
    float scaleFactor() const;
};

/// The canvas at the top of `object`'s parents (itself included) with no canvas above it.
Canvas* RootCanvasOf(const GameObject& object);
/// True when `object` carries a canvas with no canvas above it: its rectangle is the screen.
bool IsRootCanvasObject(const GameObject& object);

/// Position and size of a UI element relative to its parent rectangle.
class RectTransform : public Component {
  public:
    static constexpr const char* kTypeName = "RectTransform";
    /// The scene dump shows "screenRect": [x, y, width, height], the screen pixels it covers.
    static void Declare(Declaration<RectTransform>& d);
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};
    // Scale and rotation are the object's localScale() and localRotation().

    /// The rectangle in its own space (relative to the pivot), in canvas units.
    Rect rect() const;
    /// Corners in screen pixels: bottom-left, top-left, top-right, bottom-right.
    std::array<Vec3, 4> GetWorldCorners() const;
    /// The screen point in this rectangle's own space (canvas units relative to the pivot).
    bool ScreenPointToLocalPoint(Vec2 screen, Vec2& local) const;
    bool ContainsScreenPoint(Vec2 screen) const;
    /// The axis-aligned box of its corners in screen pixels (origin bottom left, as pointers).
    Rect ScreenRect() const;
    /// Screen position of the pivot.
    Vec2 ScreenPosition() const;
    /// Places the pivot at a screen point (keeps anchors, moves anchoredPosition).
    void SetScreenPosition(Vec2 screen);
    /// Stretch to fill the parent (anchors 0..1, no offsets).
    void Fill() {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        sizeDelta = {0, 0};
        anchoredPosition = {0, 0};
    }
};

/// A drawn UI element; takes part in pointer raycasts when raycastTarget is set.
class Graphic : public Component {
  public:
    Color color;
    bool raycastTarget = true;
    /// How the renderer draws it; none is the plain default.
    MaterialRef material;
    /// Raycast filter hook: a graphic may refuse points inside its rectangle.
    virtual bool IsRaycastLocationValid(Vec2 /*screen*/) const { return true; }
};

/// A component beside a graphic that may refuse raycast points for it (an overlay with a hole).
class RaycastFilter {
  public:
    virtual ~RaycastFilter() = default;
    /// False lets the point through to what lies below.
    virtual bool IsRaycastLocationValid(Vec2 screen) const = 0;
};

class Image : public Graphic {
  public:
    static constexpr const char* kTypeName = "Image";
    static void Declare(Declaration<Image>& d);
    /// Sliced keeps the sprite's border unstretched; without a border it draws as Simple.
    enum class Type { Simple, Filled, Sliced };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    SpriteRef sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
    bool preserveAspect = false;
};

class Text : public Graphic {
  public:
    static constexpr const char* kTypeName = "Text";
    static void Declare(Declaration<Text>& d);
    enum class Align { Left, Center, Right };
    std::string text;
    float fontSize = 36;  ///< canvas units
    Align alignment = Align::Center;
    bool bold = false;
    bool wrap = true;
    /// Characters drawn; the rest stay hidden (typing effects).
    int maxVisibleCharacters = 99999;
    /// Characters of the text once rich-text tags such as <b> are taken out (code points).
    int ParsedCharacterCount() const;
    Text() { raycastTarget = false; }
};

/// Calls its click event when tapped while interactable.
class Button : public Component {
  public:
    static constexpr const char* kTypeName = "Button";
    static void Declare(Declaration<Button>& d);
    bool interactable = true;
    Event<> onClick;
    /// Tint of the target graphic when not interactable.
    Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};
    /// Runs the click as a tap would (no-op when not interactable or not active).
    void Click();
};

class InputField : public Component {
  public:
    static constexpr const char* kTypeName = "InputField";
    int characterLimit = 0;  ///< 0 = no limit (code points)
    bool interactable = true;
    Event<const std::string&> onValueChanged;
    Ref<Text> textComponent;  ///< shows the text
    Ref<Text> placeholder;    ///< shown while empty
    const std::string& text() const { return text_; }
    /// Sets the text and raises onValueChanged when it changed.
    void SetText(std::string value);
    void SetTextWithoutNotify(std::string value);
    /// Set by the UI event system while typed text goes to this field.
    bool focused = false;
    void Awake() override { Show(); }

  private:
    void Show();
    std::string text_;
};

/// Fades and gates a UI subtree.
class CanvasGroup : public Component {
  public:
    static constexpr const char* kTypeName = "CanvasGroup";
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

class Scrollbar : public Component {
  public:
    static constexpr const char* kTypeName = "Scrollbar";
    float value = 0;  ///< 0..1
    float size = 0.2f;
    Event<float> onValueChanged;
    void SetValue(float v);
};

struct PointerEventData {
    int pointerId = 0;  ///< finger id, or -1 for the mouse
    Vec2 position;      ///< screen pixels
    Vec2 pressPosition;
    Vec2 delta;
};

/// Components that want pointer events on their UI rectangle implement this.
class PointerHandler {
  public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
};

/// Routes pointer presses to the topmost UI element under them.
class UiEvents {
  public:
    virtual ~UiEvents() = default;
    /// True when a UI element that takes raycasts lies under the screen point.
    virtual bool IsPointerOverUi(Vec2 screen) const = 0;
    /// True while the press of this pointer (finger id, -1 for the mouse) began on a UI element;
    /// world dragging ignores such presses.
    virtual bool IsPressOverUi(int pointerId) const = 0;
};

/// On-screen stick: a pad rectangle with a knob child. A press or drag on the pad deflects it;
/// Horizontal and Vertical read -1..1 (length at most 1), and release recentres the knob.
class Joystick : public Component, public PointerHandler {
  public:
    static constexpr const char* kTypeName = "Joystick";
    Ref<RectTransform> background;  ///< the pad; the RectTransform on this object when unset
    Ref<RectTransform> handle;      ///< the knob, anchored at the pad's centre
    float handleRange = 1;          ///< knob travel in pad radii
    float deadZone = 0;             ///< deflections at or below this length read as 0

    float Horizontal() const { return input_.x; }
    float Vertical() const { return input_.y; }
    Vec2 Direction() const { return input_; }
    /// The pointer holding the stick, or kNoPointer.
    int pointerId() const { return pointerId_; }
    static constexpr int kNoPointer = -1000;

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnDisable() override { Release(); }

  private:
    RectTransform* Pad() const;
    void Release();
    Vec2 input_;
    int pointerId_ = kNoPointer;
};

}  // namespace farm
