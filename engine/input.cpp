/*
 * Gathers keys, pointers, buttons, text and stick values as they are fed, and turns them into a
 * state that stays fixed for a frame. The feeding methods mostly queue events in pending_;
 * AdvanceFrame clears the last frame's edges and replays the queue. An event whose target has
 * already changed in this frame waits for the next, so a quick press and release is still seen as
 * both. The reading methods show what the latest AdvanceFrame applied, and the key axes are
 * smoothed there from the keys held.
 */
#include "platform/input.h"

#include <algorithm>
#include <cmath>

namespace farm {

namespace {

constexpr float kAxisSensitivity = 3;  // per second toward a held direction
constexpr float kAxisGravity = 3;      // per second back to rest

// Ignores case for the letters A to Z only; other bytes must match exactly.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
        if (x != y) return false;
    }
    return true;
}

float MoveTowards(float from, float to, float step) {
    // Landing on the target when it lies within a step keeps the value from swinging around it.
    if (std::fabs(to - from) <= step) return to;
    return from + (to > from ? step : -step);
}

// From rest with a key held and dt 0.1, the value goes 0.3, 0.6, 0.9, then 1. Letting go brings it
// back to 0 at kAxisGravity.
float Smooth(float value, float raw, float dt) {
    if (raw == 0) return MoveTowards(value, 0, kAxisGravity * dt);
    if (value * raw < 0) value = 0;  // reversing starts from rest
    return MoveTowards(value, raw, kAxisSensitivity * dt);
}

}  // namespace

Input::Input() {
    // Raw reaches these keys by fixed indices such as kLeft and kA, so they must be added first
    // and in the order those constants expect.
    for (const char* name : {"Left", "A", "Right", "D", "Down", "S", "Up", "W"}) AddKey(name);
}

// --- reading ---

Touch Input::GetTouch(int index) const {
    // A bad index yields a cancelled touch with finger id -2 instead of reading outside the list.
    if (index < 0 || index >= touchCount()) return Touch{-2, Touch::Canceled, {}, {}};
    return touches_[static_cast<size_t>(index)];
}

bool Input::GetMouseButton(int button) const {
    return button >= 0 && button < kMouseButtons && buttons_[button].held;
}

bool Input::GetMouseButtonDown(int button) const {
    return button >= 0 && button < kMouseButtons && buttons_[button].down;
}

bool Input::GetMouseButtonUp(int button) const {
    return button >= 0 && button < kMouseButtons && buttons_[button].up;
}

bool Input::GetKey(std::string_view name) const {
    // A name that was never fed has index -1 and reads as not held.
    int i = KeyIndex(name);
    return i >= 0 && keys_[i].held;
}

bool Input::GetKeyDown(std::string_view name) const {
    int i = KeyIndex(name);
    return i >= 0 && keys_[i].down;
}

bool Input::GetKeyUp(std::string_view name) const {
    int i = KeyIndex(name);
    return i >= 0 && keys_[i].up;
}

namespace {

// Two sources of one axis: the one further from 0 counts, as a stick and keys do together.
float Stronger(float keys, float pad) {
    // The sign survives: keys 0.2 and pad -0.7 give -0.7. On equal strength the keys win.
    return std::fabs(pad) > std::fabs(keys) ? pad : keys;
}

}  // namespace

float Input::GetAxis(std::string_view axis) const {
    // Only the key part is smoothed; the stick's value is used as fed. An unknown axis reads 0.
    if (axis == "Horizontal") return Stronger(horizontal_, pad_.x);
    if (axis == "Vertical") return Stronger(vertical_, pad_.y);
    return 0;
}

float Input::GetAxisRaw(std::string_view axis) const {
    if (axis == "Horizontal") return Stronger(Raw(kLeft, kA, kRight, kD), pad_.x);
    if (axis == "Vertical") return Stronger(Raw(kDownKey, kS, kUp, kW), pad_.y);
    return 0;
}

// Two keys of one direction count once, and opposite directions cancel out, so the result is -1, 0
// or 1.
float Input::Raw(int negative1, int negative2, int positive1, int positive2) const {
    float v = 0;
    if (keys_[positive1].held || keys_[positive2].held) v += 1;
    if (keys_[negative1].held || keys_[negative2].held) v -= 1;
    return v;
}

// --- feeding ---

int Input::KeyIndex(std::string_view name) const {
    for (size_t i = 0; i < keys_.size(); ++i)
        if (SameName(keys_[i].name, name)) return static_cast<int>(i);
    return -1;
}

// Keys are only ever appended, so an index stays valid; queued key events carry it as their id.
int Input::AddKey(std::string_view name) {
    keys_.push_back(Key{std::string(name)});
    return static_cast<int>(keys_.size()) - 1;
}

void Input::SetKey(std::string_view name, bool down) {
    if (name.empty()) return;
    int i = KeyIndex(name);
    if (i < 0) i = AddKey(name);
    // Taken after AddKey, because the push may move the keys in memory.
    Key& k = keys_[i];
    // Must look at fedHeld before it is updated: a repeated down while the key is held adds no
    // second '\b'.
    if (down && !k.fedHeld && SameName(name, "Backspace")) pendingText_ += '\b';
    // fedHeld follows the feed at once, while `held` changes only when the event is applied.
    k.fedHeld = down;
    pending_.push_back({down ? EventKind::KeyDown : EventKind::KeyUp, i, {}});
}

void Input::PointerDown(int id, Vec2 position) {
    // Remembered at once because SetMouseButton and PointerCancel are given no position of their
    // own.
    if (id == kMouseId) fedMousePosition_ = position;
    pending_.push_back({EventKind::PointerDown, id, position});
}

void Input::PointerMove(int id, Vec2 position) {
    if (id == kMouseId) fedMousePosition_ = position;
    pending_.push_back({EventKind::PointerMove, id, position});
}

void Input::PointerUp(int id, Vec2 position) {
    if (id == kMouseId) fedMousePosition_ = position;
    pending_.push_back({EventKind::PointerUp, id, position});
}

void Input::PointerCancel(int id) {
    pending_.push_back({EventKind::PointerCancel, id, fedMousePosition_});
}

void Input::SetMouseButton(int button, bool down) {
    // The primary button travels as a mouse pointer event, so presses fed either way share one
    // queue order and end up in ApplyMouse.
    if (button == 0) {
        down ? PointerDown(kMouseId, fedMousePosition_) : PointerUp(kMouseId, fedMousePosition_);
        return;
    }
    if (button < 0 || button >= kMouseButtons) return;
    pending_.push_back({down ? EventKind::ButtonDown : EventKind::ButtonUp, button, {}});
}

void Input::AddText(std::string_view utf8) {
    pendingText_.append(utf8);
}

void Input::SetPadStick(Vec2 stick) {
    // Each axis is limited by itself, so a full diagonal may be (1, 1).
    fedPad_ = {std::clamp(stick.x, -1.0f, 1.0f), std::clamp(stick.y, -1.0f, 1.0f)};
}

void Input::SetControllerCount(int count) {
    fedControllers_ = std::max(0, count);
}

// Queues releases rather than clearing state, so readers still see the up edges and cancelled
// touches. A target with several waiting events may need more than one frame to come to rest.
void Input::ReleaseAll() {
    fedPad_ = {};
    // fedHeld also covers a key whose press is still waiting in the queue.
    for (size_t i = 0; i < keys_.size(); ++i)
        if (keys_[i].fedHeld) SetKey(keys_[i].name, false);
    // Releases are queued without asking which buttons are down: Apply ignores an up for a button
    // not held.
    for (int b = 1; b < kMouseButtons; ++b) SetMouseButton(b, false);
    PointerUp(kMouseId, fedMousePosition_);
    // Touches already seen and those still waiting to begin.
    for (const Touch& t : touches_) PointerCancel(t.fingerId);
    // The count is taken beforehand because PointerCancel appends to the list being walked. A
    // finger cancelled twice does no harm, as the second cancel finds no touch.
    for (size_t i = 0, n = pending_.size(); i < n; ++i)
        if (pending_[i].kind == EventKind::PointerDown && pending_[i].id != kMouseId)
            PointerCancel(pending_[i].id);
}

// --- frame ---

int Input::FindTouch(int fingerId) const {
    for (size_t i = 0; i < touches_.size(); ++i)
        if (touches_[i].fingerId == fingerId) return static_cast<int>(i);
    return -1;
}

namespace {
enum class Target { Key, Pointer, Button };
}

// Tells whether an event must wait, which limits a target to one change of state per frame.
bool Input::Blocked(const InputEvent& e) const {
    auto target = [](EventKind k) {
        switch (k) {
            case EventKind::KeyDown:
            case EventKind::KeyUp:
                return Target::Key;
            case EventKind::ButtonDown:
            case EventKind::ButtonUp:
                return Target::Button;
            default:
                return Target::Pointer;
        }
    };
    // Ids are unique only within a kind of target: 1 may be a key's index, a mouse button or a
    // finger, so the kind is compared along with the id.
    Target t = target(e.kind);
    // Keep the order of events per target: once one waits, the later ones wait too.
    for (const InputEvent& w : pending_)
        if (w.id == e.id && target(w.kind) == t) return true;
    switch (t) {
        case Target::Key:
            return keys_[e.id].changed;
        case Target::Button:
            return buttons_[e.id].changed;
        case Target::Pointer:
            if (e.id == kMouseId) return mouseChanged_;
            // A finger not yet tracked has changed nothing in this frame, so its first event goes
            // through.
            int i = FindTouch(e.id);
            return i >= 0 && touchStates_[i].changed;
    }
    return false;
}

void Input::Apply(const InputEvent& e) {
    switch (e.kind) {
        case EventKind::KeyDown: {
            Key& k = keys_[e.id];
            // A repeated down for a held key sets neither `down` nor `changed`, so auto-repeat
            // causes no new edge and blocks nothing.
            if (!k.held) k.held = k.down = k.changed = true;
            break;
        }
        case EventKind::KeyUp: {
            Key& k = keys_[e.id];
            if (k.held) {
                k.held = false;
                k.up = k.changed = true;
            }
            break;
        }
        case EventKind::ButtonDown: {
            Button& b = buttons_[e.id];
            if (!b.held) b.held = b.down = b.changed = true;
            break;
        }
        case EventKind::ButtonUp: {
            Button& b = buttons_[e.id];
            if (b.held) {
                b.held = false;
                b.up = b.changed = true;
            }
            break;
        }
        default:
            e.id == kMouseId ? ApplyMouse(e) : ApplyPointer(e);
    }
}

void Input::ApplyMouse(const InputEvent& e) {
    Button& primary = buttons_[0];
    // Each applied mouse event moves the position, but after a press or release mouseChanged_
    // holds back later ones, so the position stays at the click for the rest of the frame.
    mousePosition_ = e.position;
    if (e.kind == EventKind::PointerDown && !primary.held) {
        primary.held = primary.down = primary.changed = true;
        mouseChanged_ = true;
    } else if ((e.kind == EventKind::PointerUp || e.kind == EventKind::PointerCancel) &&
               primary.held) {
        primary.held = false;
        primary.up = primary.changed = true;
        mouseChanged_ = true;
    }
}

void Input::ApplyPointer(const InputEvent& e) {
    int i = FindTouch(e.id);
    if (i < 0) {
        if (e.kind != EventKind::PointerDown) return;  // a finger we never saw go down
        touches_.push_back(Touch{e.id, Touch::Began, e.position, {}});
        // touches_ and touchStates_ share their indices and must grow and shrink together. Marking
        // the new touch as changed makes its later events wait, so Began is seen for a whole
        // frame.
        touchStates_.push_back(TouchState{true});
        return;
    }
    Touch& t = touches_[i];
    switch (e.kind) {
        case EventKind::PointerDown:  // a second down for a finger already down: a move
        case EventKind::PointerMove:
            // Moves within a frame add up: from 10 to 12 to 15 gives a delta of 5.
            t.deltaPosition = t.deltaPosition + (e.position - t.position);
            t.position = e.position;
            if (t.phase == Touch::Stationary) t.phase = Touch::Moved;
            break;
        case EventKind::PointerUp:
            // The last stretch up to the lift counts too; a cancel leaves position and delta as
            // they were.
            t.deltaPosition = t.deltaPosition + (e.position - t.position);
            t.position = e.position;
            t.phase = Touch::Ended;
            touchStates_[i].changed = true;
            break;
        case EventKind::PointerCancel:
            t.phase = Touch::Canceled;
            touchStates_[i].changed = true;
            break;
        default:
            break;
    }
}

// Runs one frame's step. The edges are cleared before events are replayed, or the new ones would
// be lost, and the axes follow last, so a key pressed in this frame already moves them.
void Input::AdvanceFrame(float unscaledDelta) {
    for (Key& k : keys_) k.down = k.up = k.changed = false;
    for (Button& b : buttons_) b.down = b.up = b.changed = false;
    mouseChanged_ = false;
    size_t kept = 0;
    for (size_t i = 0; i < touches_.size(); ++i) {
        Touch t = touches_[i];
        // An ended or cancelled touch was readable for one frame and is dropped here. The
        // survivors slide forward in both lists, keeping their order.
        if (t.phase == Touch::Ended || t.phase == Touch::Canceled) continue;
        t.phase = Touch::Stationary;
        t.deltaPosition = {};
        touches_[kept] = t;
        touchStates_[kept] = TouchState{};
        ++kept;
    }
    touches_.resize(kept);
    touchStates_.resize(kept);

    // Leaves pending_ empty for the events held back below. Blocked searches it, and it then
    // contains just the earlier ones of this replay; whatever is fed afterwards lines up behind
    // them.
    processing_.swap(pending_);
    pending_.clear();
    for (const InputEvent& e : processing_) {
        // With down and up of a key fed together, the down is applied now and the up goes back to
        // pending_, to be applied in the next frame.
        if (Blocked(e))
            pending_.push_back(e);
        else
            Apply(e);
    }
    processing_.clear();

    // A negative delta counts as no time, since it would push the axes away from their targets.
    float dt = std::max(0.0f, unscaledDelta);
    horizontal_ = Smooth(horizontal_, Raw(kLeft, kA, kRight, kD), dt);
    vertical_ = Smooth(vertical_, Raw(kDownKey, kS, kUp, kW), dt);
    pad_ = fedPad_;
    controllers_ = fedControllers_;
    // Text fed since the last frame becomes readable for this frame only; the clear discards the
    // previous frame's text, which the swap moved over.
    text_.swap(pendingText_);
    pendingText_.clear();
}

}  // namespace farm
