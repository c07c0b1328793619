#include "backends/sdl/sdl_window_place.h"

namespace farm {

SdlWindowPlace::SdlWindowPlace(SDL_Window* window, const WindowState& start)
    : window_(window), state_(start) {
    Capture();
}

void SdlWindowPlace::Handle(const SDL_Event& event) {
    if (event.type == SDL_KEYDOWN && !event.key.repeat && event.key.keysym.sym == kFullscreenKey) {
        ToggleFullscreen();
        return;
    }
    if (event.type != SDL_WINDOWEVENT) return;
    switch (event.window.event) {
        case SDL_WINDOWEVENT_MOVED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
            Capture();
            break;
        default:
            break;
    }
}

void SdlWindowPlace::ToggleFullscreen() {
    if (!window_) return;
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    // The desktop's own resolution: no mode switch, the game lays itself out for the size.
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return;
    state_.fullscreen = !full;
    Capture();
}

void SdlWindowPlace::Capture() {
    if (!window_) return;
    const Uint32 flags = SDL_GetWindowFlags(window_);
    state_.fullscreen = (flags & SDL_WINDOW_FULLSCREEN) != 0;
    // A full-screen or maximised window's size is the screen's; the next start wants the size
    // the player gave it.
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) return;
    int w = 0, h = 0, x = 0, y = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GetWindowPosition(window_, &x, &y);
    // The position is the picture's, inside the frame; a new window is placed by its frame's
    // corner, so keep that one or the window creeps down by its title bar at every start.
    int top = 0, left = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr) == 0) {
        x -= left;
        y -= top;
    }
    if (w < kMinWindowSide || h < kMinWindowSide) return;
    state_.width = w;
    state_.height = h;
    state_.x = x;
    state_.y = y;
    state_.placed = true;
}

}  // namespace farm
