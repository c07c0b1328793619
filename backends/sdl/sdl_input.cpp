/*
 * Turns SDL events into calls on the engine and its Input. PollEvents drains the queue through
 * Handle, which picks a handler by event type; the handlers convert window points to bottom-up
 * pixels, fingers to small slots, and stick and d-pad to one direction. Pause and focus are
 * remembered here so that the engine hears only changes. Pointer positions depend on Screen, so
 * its size is read at construction and again whenever the window's size changes.
 */
#include "backends/sdl/sdl_input.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "backends/sdl/sdl_window_place.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/render.h"

namespace farm {

SdlInput::SdlInput(Engine& engine, SDL_Window* window)
    : engine_(engine), input_(engine.Get<Input>()), window_(window) {
    UpdateScreenSize();
    // Controllers plugged in before the start arrive as "added" events on the first poll.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
        controllersInit_ = true;
    else
        engine_.log().Warning(std::string("SdlInput: no game controllers: ") + SDL_GetError());
}

SdlInput::~SdlInput() {
    // Controllers are closed while their subsystem is still up; quitting it first could free them
    // and leave these pointers stale.
    for (Pad& pad : pads_) SDL_GameControllerClose(pad.controller);
    if (controllersInit_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlInput::PollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event);
    // A quit seen midway does not cut the loop short: the events behind it are still handled, and
    // the answer is given at the end.
    return !engine_.QuitRequested();
}

void SdlInput::Handle(const SDL_Event& event) {
    // The window placement sees every event first, including the types the switch below ignores.
    if (place_) place_->Handle(event);
    switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            engine_.RequestQuit();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            background_ = true;
            UpdatePaused();
            break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
            // Clears one of two causes: a window that is still hidden keeps the game paused.
            background_ = false;
            UpdatePaused();
            break;
        case SDL_WINDOWEVENT:
            HandleWindow(event.window);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            HandleKey(event.key);
            break;
        case SDL_TEXTINPUT:
            input_.AddText(event.text.text);
            break;
        case SDL_MOUSEMOTION:
            // Touches also arrive as mouse events; each press is taken once, as a touch.
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            input_.PointerMove(Input::kMouseId, FromWindow(static_cast<float>(event.motion.x),
                                                           static_cast<float>(event.motion.y)));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            HandleMouseButton(event.button);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            HandleTouch(event.tfinger);
            break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
            HandleControllerDevice(event.cdevice);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            HandleControllerButton(event.cbutton);
            break;
        case SDL_CONTROLLERAXISMOTION:
            HandleControllerAxis(event.caxis);
            break;
        default:
            break;
    }
}

void SdlInput::HandleKey(const SDL_KeyboardEvent& e) {
    bool down = e.type == SDL_KEYDOWN;
    if (e.repeat) {
        // Input counts the press itself; held backspace keeps deleting.
        if (down && e.keysym.sym == SDLK_BACKSPACE) input_.AddText("\b");
        return;
    }
    // The name comes from the layout's symbol, not the key's position, so it follows the user's
    // keyboard layout. SDL returns an empty name for a key it cannot name, and such keys are
    // dropped.
    const char* name = SDL_GetKeyName(e.keysym.sym);
    if (name && *name) input_.SetKey(name, down);
}

void SdlInput::HandleMouseButton(const SDL_MouseButtonEvent& e) {
    if (e.which == SDL_TOUCH_MOUSEID) return;
    bool down = e.type == SDL_MOUSEBUTTONDOWN;
    Vec2 at = FromWindow(static_cast<float>(e.x), static_cast<float>(e.y));
    // The left button is the pointer and carries a position; the other two are passed as plain
    // button numbers without one.
    switch (e.button) {
        case SDL_BUTTON_LEFT:
            if (down)
                input_.PointerDown(Input::kMouseId, at);
            else
                input_.PointerUp(Input::kMouseId, at);
            break;
        case SDL_BUTTON_RIGHT:
            input_.SetMouseButton(1, down);
            break;
        case SDL_BUTTON_MIDDLE:
            input_.SetMouseButton(2, down);
            break;
        default:
            break;
    }
}

void SdlInput::HandleTouch(const SDL_TouchFingerEvent& e) {
    if (e.touchId == SDL_MOUSE_TOUCHID) return;  // touches SDL made up from the mouse
    const Screen& screen = engine_.Get<Screen>();
    // SDL gives fingers as 0..1 of the window from its top left. On a 1920 by 1080 screen a finger
    // at (0.25, 0.25) lands at x 480, y 0.75 * 1080 = 810.
    Vec2 at{e.x * static_cast<float>(screen.width), (1 - e.y) * static_cast<float>(screen.height)};
    // Only a press may claim a slot. A move or release of a finger without one gets -1 and is
    // dropped.
    int slot = FingerSlot(e.fingerId, e.type == SDL_FINGERDOWN);
    if (slot < 0) return;  // more fingers than kept, or one whose press was never seen
    switch (e.type) {
        case SDL_FINGERDOWN:
            input_.PointerDown(slot, at);
            break;
        case SDL_FINGERMOTION:
            input_.PointerMove(slot, at);
            break;
        case SDL_FINGERUP:
            input_.PointerUp(slot, at);
            // Freed after the release is passed on, so the slot number still belongs to this
            // finger during the call.
            fingerUsed_[slot] = false;
            break;
        default:
            break;
    }
}

void SdlInput::HandleWindow(const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            UpdateScreenSize();
            // One resize by the user can bring both events and raise the count by two, so compare
            // it for change and do not read it as a number of resizes.
            ++exposures_;
            break;
        // A window nobody can see is the desktop's background: the game pauses as a phone's
        // does there, so nothing is earned while it is away.
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED:
            hidden_ = true;
            UpdatePaused();
            break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_EXPOSED:
            // Being exposed counts as visible too. An app still in the background stays paused,
            // since background_ is untouched.
            hidden_ = false;
            ++exposures_;
            UpdatePaused();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            SetFocus(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            SetFocus(false);
            break;
        case SDL_WINDOWEVENT_CLOSE:
            engine_.RequestQuit();
            break;
        default:
            break;
    }
}

void SdlInput::HandleControllerDevice(const SDL_ControllerDeviceEvent& e) {
    if (e.type == SDL_CONTROLLERDEVICEADDED) {
        // "which" is the device index here; later events name the instance id.
        SDL_GameController* controller = SDL_GameControllerOpen(e.which);
        if (!controller) {
            engine_.log().Warning(std::string("SdlInput: cannot open a game controller: ") +
                                  SDL_GetError());
            return;
        }
        // The instance id stays the same while the controller is plugged in, and the removal event
        // carries it, so pads are looked up by it.
        SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
        for (const Pad& pad : pads_)
            if (pad.id == id) {  // announced twice (connected before the start)
                // SDL counts the opens of one controller, so this undoes just the second open and
                // the pointer kept in pads_ stays valid.
                SDL_GameControllerClose(controller);
                return;
            }
        pads_.push_back({id, controller});
        const char* name = SDL_GameControllerName(controller);
        engine_.log().Info(std::string("SdlInput: game controller connected: ") +
                           (name ? name : "unnamed"));
    } else {
        auto gone = std::find_if(pads_.begin(), pads_.end(),
                                 [&](const Pad& pad) { return pad.id == e.which; });
        // A controller that could not be opened was not kept, so its removal changes nothing.
        if (gone == pads_.end()) return;
        SDL_GameControllerClose(gone->controller);
        pads_.erase(gone);
        engine_.log().Info("SdlInput: game controller disconnected");
        if (pads_.empty()) {
            // Nothing stays held by a controller that went away.
            stickX_ = stickY_ = 0;
            std::fill(std::begin(dpad_), std::end(dpad_), false);
            input_.SetKey(Input::kPadA, false);
            input_.SetKey(Input::kPadB, false);
            FeedPad();
        }
    }
    input_.SetControllerCount(static_cast<int>(pads_.size()));
}

void SdlInput::HandleControllerButton(const SDL_ControllerButtonEvent& e) {
    const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
    // A and B act as keys and are finished at once. The d-pad cases leave the switch instead,
    // because they change the walking direction that FeedPad sends.
    switch (e.button) {
        case SDL_CONTROLLER_BUTTON_A:
            input_.SetKey(Input::kPadA, down);
            return;
        case SDL_CONTROLLER_BUTTON_B:
            input_.SetKey(Input::kPadB, down);
            return;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            dpad_[0] = down;
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            dpad_[1] = down;
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            dpad_[2] = down;
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            dpad_[3] = down;
            break;
        default:
            return;
    }
    FeedPad();
}

void SdlInput::HandleControllerAxis(const SDL_ControllerAxisEvent& e) {
    // Only the left stick steers; movement of other axes returns before FeedPad.
    if (e.axis == SDL_CONTROLLER_AXIS_LEFTX)
        stickX_ = e.value;
    else if (e.axis == SDL_CONTROLLER_AXIS_LEFTY)
        stickY_ = e.value;
    else
        return;
    FeedPad();
}

void SdlInput::FeedPad() {
    // Stick and d-pad are combined afresh at every change, so letting go of the d-pad falls back
    // to the stick's last reported position without waiting for it to move.
    input_.SetPadStick(PadDirection(stickX_, stickY_, dpad_[0], dpad_[1], dpad_[2], dpad_[3]));
}

Vec2 SdlInput::PadDirection(int x, int y, bool left, bool right, bool up, bool down) {
    Vec2 dpad{(right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f),
              (up ? 1.0f : 0.0f) - (down ? 1.0f : 0.0f)};
    // Opposite buttons cancel to 0, so left and right held together let the stick through. A
    // diagonal is returned as (1, 1), not shortened to length 1.
    if (dpad.x != 0 || dpad.y != 0) return dpad;
    // -32768 would reach past -1.
    Vec2 stick{std::max(-1.0f, static_cast<float>(x) / 32767.0f),
               -std::max(-1.0f, static_cast<float>(y) / 32767.0f)};
    float length = std::sqrt(stick.x * stick.x + stick.y * stick.y);
    // Returning here also keeps the division by length below away from zero.
    if (length <= kStickDeadZone) return {};
    // A radial dead zone keeps diagonals true; past it the stick reaches full speed at its rim.
    float scaled = std::min(1.0f, (length - kStickDeadZone) / (1 - kStickDeadZone));
    // Dividing by length leaves the direction and scaled sets the strength. With x 19660 and y 0
    // the length is about 0.6, scaled is (0.6 - 0.2) / 0.8 = 0.5, and the result is about (0.5,
    // 0). A corner push longer than 1 is held to length 1.
    return stick * (scaled / length);
}

void SdlInput::UpdatePaused() {
    // SDL reports both "will" and "did" for each move, and a phone's background also hides the
    // window; the engine hears each pause and resume once.
    const bool paused = background_ || hidden_;
    if (paused == paused_) return;
    // Stored before the engine is told, so anything that asks paused() during that call gets the
    // new state.
    paused_ = paused;
    engine_.SetPaused(paused);
}

void SdlInput::SetFocus(bool focused) {
    if (focused == focused_) return;
    focused_ = focused;
    if (!focused) {
        // Once focus is gone the releases may go to another window, and a key held at that moment
        // would stay down. Input is cleared before the engine hears of the loss.
        input_.ReleaseAll();
        // The slots go with the presses: a finger still on the screen is ignored until it is
        // lifted and pressed again.
        fingerUsed_.fill(false);
    }
    engine_.SetFocus(focused);
}

void SdlInput::UpdateScreenSize() {
    if (!window_) return;
    int w = 0, h = 0;
    // On a high-density display the renderer's output has more pixels than the window has points,
    // so it is asked first; the window's size serves when there is no renderer or it gives no
    // size.
    if (SDL_Renderer* r = SDL_GetRenderer(window_)) SDL_GetRendererOutputSize(r, &w, &h);
    if (w <= 0 || h <= 0) SDL_GetWindowSize(window_, &w, &h);
    // With no usable size the last good one stays in Screen, which keeps zeros out of the pointer
    // arithmetic.
    if (w <= 0 || h <= 0) return;
    Screen& screen = engine_.Get<Screen>();
    screen.width = w;
    screen.height = h;
}

Vec2 SdlInput::FromWindow(float x, float y) const {
    const Screen& screen = engine_.Get<Screen>();
    float scale = 1;
    if (window_) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        // The width's ratio serves both axes. With a window 800 points wide and a 1600 by 1200
        // screen the scale is 2, so the point (100, 50) becomes x 200, y 1200 - 1 - 100 = 1099.
        // Without a window the scale stays 1.
        if (ww > 0) scale = static_cast<float>(screen.width) / static_cast<float>(ww);
    }
    // Pixel rows count up from the bottom row, which is 0.
    return {x * scale, static_cast<float>(screen.height) - 1 - y * scale};
}

int SdlInput::FingerSlot(SDL_FingerID finger, bool claim) {
    // Freed slots keep their old id, so fingerUsed_ must be checked with it. Looking for the
    // finger first also means a repeated press keeps its slot.
    for (int i = 0; i < kMaxFingers; ++i)
        if (fingerUsed_[i] && fingers_[i] == finger) return i;
    if (!claim) return -1;
    // The lowest free slot is taken: with fingers in 0 and 1, lifting the first lets the next
    // press have 0 again.
    for (int i = 0; i < kMaxFingers; ++i)
        if (!fingerUsed_[i]) {
            fingerUsed_[i] = true;
            fingers_[i] = finger;
            return i;
        }
    return -1;
}

}  // namespace farm
