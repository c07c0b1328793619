#pragma once
// How often the page runs the game: every animation frame while the player plays, every second
// one once nothing has been touched for a while. A farm standing still still moves (the sun, the
// animals), so it draws something at every frame it runs; at half the rate it costs the browser
// half as much, and the first touch brings the full rate back at once.
#include <SDL.h>

#include <cstdint>

namespace farm {

class PageFramePace {
  public:
    /// Seconds without input (nothing held either) before the rate halves.
    static constexpr double kIdleSeconds = 3.0;

    /// Notes an input event (a press, a release, a motion).
    void Note(const SDL_Event& event, double now);
    /// Animation frames per run of the game at `now`: 1 playing, 2 standing still.
    int FramesPerRun(double now) const;

  private:
    double lastInput_ = 0;
    int held_ = 0;  // keys, buttons and fingers down
    // A stick held over sends no more events while the player walks on it.
    std::uint32_t axesHeld_ = 0;  // one bit per controller axis out of its rest
};

/// Watches SDL's events for `pace` and sets the browser's main loop to its rate after each frame.
void StartPagePacing(PageFramePace& pace);
void ApplyPagePacing(const PageFramePace& pace);

}  // namespace farm
