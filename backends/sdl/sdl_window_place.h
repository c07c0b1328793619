#pragma once
// Follows the window's place, size and full-screen state as the player changes them, for the
// next start to open the same way; F11 switches full screen on and off.
#include <SDL.h>

#include "backends/sdl/window_state.h"

namespace farm {

class SdlWindowPlace {
  public:
    static constexpr SDL_Keycode kFullscreenKey = SDLK_F11;

    /// `start` is how the window opened (its state before full screen, if it opened so).
    SdlWindowPlace(SDL_Window* window, const WindowState& start);

    /// Moves, resizes and F11 presses; every other event is left alone.
    void Handle(const SDL_Event& event);
    void ToggleFullscreen();
    /// The state to keep: full screen or not, and the window's place and size when it was last
    /// neither full screen nor maximised.
    const WindowState& state() const { return state_; }

  private:
    /// Reads the window's place and size while it is a plain window.
    void Capture();

    SDL_Window* window_;
    WindowState state_;
};

}  // namespace farm
