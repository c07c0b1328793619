#pragma once
// Pointer routing for the UI: presses are raycast against the UI graphics, topmost first, and go
// to pointer handlers, buttons and input fields; typed text goes to the focused input field.
#include <vector>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/ui.h"

namespace farm {

class UiEventSystem final : public EngineSystem, public UiEvents {
  public:
    explicit UiEventSystem(Engine& engine) : engine_(engine) {}

    /// Runs after Input advanced: releases and drags of held presses, then new presses, then text.
    void BeginFrame(Engine& engine) override;

    bool IsPointerOverUi(Vec2 screen) const override { return Raycast(screen) != nullptr; }
    /// Also true in the frame the press ends.
    bool IsPressOverUi(int pointerId) const override;
    /// The topmost graphic at the point that takes raycasts: raycastTarget set, every canvas
    /// group above blocking raycasts, the point inside its rectangle and accepted by its filter
    /// hook and by every enabled RaycastFilter on its object.
    const Graphic* Raycast(Vec2 screen) const;
    InputField* focusedField() const { return focused_.get(); }
    /// Focuses a field (nullptr: none); the previous one loses focus.
    void Focus(InputField* field);

  private:
    struct Press {
        int pointerId = 0;
        bool overUi = false;
        Ref<Component> handler;  // a PointerHandler
        Ref<Button> button;
        Vec2 pressPosition, position;
    };
    struct Ended {
        int pointerId;
        bool overUi;
    };

    void Begin(int pointerId, Vec2 position);
    void Move(Press& p, Vec2 position);
    /// Ends presses_[index]; a cancelled press clicks nothing.
    void End(size_t index, Vec2 position, bool canceled);
    void Type(const Input& input);
    static PointerEventData Data(const Press& p, Vec2 delta);

    Engine& engine_;
    std::vector<Press> presses_;
    std::vector<Ended> ended_;  // presses that ended this frame
    Ref<InputField> focused_;
    mutable std::vector<Canvas*> canvases_;  // raycast scratch
};

/// Joins Input (advanced first) and the UI event system to the frame loop; the latter is also
/// registered as the registry's UiEvents. Call once, before the first frame.
UiEventSystem& InstallUiSystems(Engine& engine);

}  // namespace farm
