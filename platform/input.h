#pragma once
// Input as components read it: touches, the mouse, keys by name, the "Horizontal" and "Vertical"
// axes and the text typed this frame. Back ends and scripts feed it between frames; what they fed
// becomes visible at the start of the next frame. Lives in the engine's registry.
//
// Feeding rules for back ends:
// - Positions are screen pixels with the origin at the bottom left (SDL's y runs down: flip it).
// - The mouse is pointer id -1 (its primary button); touches use small finger ids >= 0 (map
//   SDL's 64-bit finger ids to the lowest free slot; touch positions come normalised 0..1).
// - A back end that sees both must drop the mouse events that the system synthesises from touches
//   (SDL: events whose `which` is SDL_TOUCH_MOUSEID), or every tap arrives twice.
// - Keys use SDL's key names ("Left", "Right", "Up", "Down", "A", "D", "W", "S", "Space", "Return",
//   "Escape", "Backspace", ...); names compare without regard to ASCII case.
// - Text goes through AddText (SDL_TEXTINPUT). Backspace reaches text fields as '\b' in the text:
//   pressing the key adds one; auto-repeats (SDL_KEYDOWN with repeat set) should AddText("\b").
// - A game controller: its left stick or d-pad goes to SetPadStick (which "Horizontal" and
//   "Vertical" read as a joystick axis, unsmoothed), its A and B buttons are the keys kPadA and
//   kPadB, and SetControllerCount says how many are connected.
// - On focus loss call ReleaseAll so nothing stays held.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace farm {

struct Touch {
    enum Phase { Began, Moved, Stationary, Ended, Canceled };
    int fingerId = 0;
    Phase phase = Began;
    Vec2 position;       ///< screen pixels, origin bottom-left
    Vec2 deltaPosition;  ///< movement since the previous frame
};

class Input {
  public:
    static constexpr int kMouseId = -1;
    static constexpr int kMouseButtons = 3;
    /// A game controller's A (use) and B (back) buttons, as keys.
    static constexpr const char* kPadA = "Pad A";
    static constexpr const char* kPadB = "Pad B";

    Input();

    // --- reading ---
    int touchCount() const { return static_cast<int>(touches_.size()); }
    /// Touches in the order they began; an index out of range gives a cancelled touch with id -2.
    Touch GetTouch(int index) const;
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    Vec2 mousePosition() const { return mousePosition_; }
    bool GetKey(std::string_view name) const;
    bool GetKeyDown(std::string_view name) const;
    bool GetKeyUp(std::string_view name) const;
    /// "Horizontal" (Left/A negative, Right/D positive) or "Vertical" (Down/S, Up/W), smoothed:
    /// moves toward the keys' value at 3 per second, back to 0 at 3 per second, and snaps to 0
    /// when the direction reverses. A controller's stick counts as well, as it is: of the two,
    /// the one further from 0 is read. Other names read 0.
    float GetAxis(std::string_view axis) const;
    /// -1, 0 or 1 from the keys held now, or the controller's stick when it is further from 0.
    float GetAxisRaw(std::string_view axis) const;
    /// Game controllers connected now.
    int controllerCount() const { return controllers_; }
    /// The controller's stick (or d-pad), each part -1..1, y up.
    Vec2 padStick() const { return pad_; }
    /// UTF-8 text typed this frame; '\b' stands for one backspace.
    const std::string& inputString() const { return text_; }

    // --- feeding (back ends, scripts); visible from the next frame on ---
    void SetKey(std::string_view name, bool down);
    void PointerDown(int id, Vec2 position);
    void PointerMove(int id, Vec2 position);
    void PointerUp(int id, Vec2 position);
    /// The system took the touch away (no click, no drop); for the mouse the same as PointerUp.
    void PointerCancel(int id);
    /// Mouse buttons other than the primary one (which is PointerDown/Up with id -1).
    void SetMouseButton(int button, bool down);
    void AddText(std::string_view utf8);
    /// Where the controllers' stick points now (after its dead zone), each part -1..1, y up.
    void SetPadStick(Vec2 stick);
    void SetControllerCount(int count);
    /// Every key, button and touch goes up (the window lost focus).
    void ReleaseAll();

    // --- frame ---
    /// Ends the previous frame's edges and phases and applies what was fed since. An event for a
    /// key or pointer that already changed this frame waits for the next one, so a tap fed between
    /// two frames is still seen down for one frame and up in the next.
    void AdvanceFrame(float unscaledDelta);

  private:
    enum class EventKind : unsigned char {
        KeyDown,
        KeyUp,
        PointerDown,
        PointerMove,
        PointerUp,
        PointerCancel,
        ButtonDown,
        ButtonUp
    };
    struct InputEvent {
        EventKind kind;
        int id;  ///< key index, pointer id or mouse button
        Vec2 position;
    };
    struct Key {
        std::string name;
        bool held = false, down = false, up = false, changed = false;
        bool fedHeld = false;  // as last fed, ahead of what the frame shows
    };
    struct Button {
        bool held = false, down = false, up = false, changed = false;
    };
    struct TouchState {
        bool changed = false;  ///< began, ended or was cancelled this frame
    };
    enum AxisKey { kLeft, kA, kRight, kD, kDownKey, kS, kUp, kW, kAxisKeys };

    int KeyIndex(std::string_view name) const;
    int AddKey(std::string_view name);
    int FindTouch(int fingerId) const;
    /// True when the event must wait: its target already changed this frame or has an event
    /// waiting already.
    bool Blocked(const InputEvent& e) const;
    void Apply(const InputEvent& e);
    void ApplyPointer(const InputEvent& e);
    void ApplyMouse(const InputEvent& e);
    float Raw(int negative1, int negative2, int positive1, int positive2) const;

    std::vector<Key> keys_;  // the axis keys first, in AxisKey order
    std::vector<Touch> touches_;
    std::vector<TouchState> touchStates_;  // parallel to touches_
    std::array<Button, kMouseButtons> buttons_{};
    bool mouseChanged_ = false;
    Vec2 mousePosition_;
    float horizontal_ = 0, vertical_ = 0;  // from the keys only
    Vec2 pad_, fedPad_;
    int controllers_ = 0, fedControllers_ = 0;
    std::string text_, pendingText_;
    Vec2 fedMousePosition_;  // where the last fed mouse event put it
    std::vector<InputEvent> pending_, processing_;
};

}  // namespace farm
