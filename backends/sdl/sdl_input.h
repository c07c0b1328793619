#pragma once
// SDL's events into the engine: keys, mouse, touches and game controllers into Input, window
// size into Screen, the app's background and focus into the engine's pause and focus hooks, and
// quit.
#include <SDL.h>

#include <array>
#include <vector>

#include "platform/game_object.h"
#include "platform/math.h"

namespace farm {

class Input;
class SdlWindowPlace;

class SdlInput {
  public:
    static constexpr int kMaxFingers = 16;

    /// `window` may be null (tests): pointer positions are then taken as pixels of the Screen.
    SdlInput(Engine& engine, SDL_Window* window);
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    /// A stick deflection below this (of its full range) is the stick at rest.
    static constexpr float kStickDeadZone = 0.2f;
    /// Where a controller's left stick (`x`, `y` as SDL gives them, y down, -32768..32767)
    /// and d-pad point, as the walk reads them: y up, the d-pad before the stick, the dead zone
    /// taken off and the rest stretched to 0..1.
    static Vec2 PadDirection(int x, int y, bool left, bool right, bool up, bool down);

    /// Also hands the window's moves, resizes and F11 to `place` (which must outlive this).
    void SetWindowPlace(SdlWindowPlace* place) { place_ = place; }

    /// Takes every waiting event. Returns false once the app has been asked to quit.
    bool PollEvents();
    void Handle(const SDL_Event& event);

    /// In the background: the app was sent there, or its window is hidden or minimised. The
    /// engine is paused (its pause hooks save) and no frame runs until both are over.
    bool paused() const { return paused_; }
    /// The window is hidden or minimised: nothing of it can be seen, so nothing need be drawn.
    bool hidden() const { return hidden_; }
    /// Counts the times the window was shown, exposed, restored or resized: what it showed
    /// before may be gone.
    uint64_t exposures() const { return exposures_; }
    /// Reads the drawable size into the engine's Screen.
    void UpdateScreenSize();

  private:
    void HandleKey(const SDL_KeyboardEvent& e);
    void HandleMouseButton(const SDL_MouseButtonEvent& e);
    void HandleTouch(const SDL_TouchFingerEvent& e);
    void HandleWindow(const SDL_WindowEvent& e);
    void HandleControllerDevice(const SDL_ControllerDeviceEvent& e);
    void HandleControllerButton(const SDL_ControllerButtonEvent& e);
    void HandleControllerAxis(const SDL_ControllerAxisEvent& e);
    void FeedPad();
    /// Pauses or resumes the engine when being in the background (sent there or hidden)
    /// changes.
    void UpdatePaused();
    void SetFocus(bool focused);
    /// A window point (origin top left) as a screen pixel (origin bottom left).
    Vec2 FromWindow(float x, float y) const;
    /// A slot number for a finger: small ids from 0, reused like a phone's.
    int FingerSlot(SDL_FingerID finger, bool claim);

    Engine& engine_;
    Input& input_;
    SDL_Window* window_;
    std::array<SDL_FingerID, kMaxFingers> fingers_{};
    std::array<bool, kMaxFingers> fingerUsed_{};
    bool paused_ = false;
    bool background_ = false;  // the app was sent to the background
    bool focused_ = true;
    bool hidden_ = false;
    uint64_t exposures_ = 0;
    bool controllersInit_ = false;
    SdlWindowPlace* place_ = nullptr;
    struct Pad {
        SDL_JoystickID id = -1;
        SDL_GameController* controller = nullptr;  // closed by ~SdlInput or on removal
    };
    std::vector<Pad> pads_;
    // The stick and d-pad of whichever controller moved last: one player walks.
    int stickX_ = 0, stickY_ = 0;
    bool dpad_[4] = {};  // left, right, up, down
};

}  // namespace farm
