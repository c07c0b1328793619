/*
 * Chooses between full and half frame rate from what the player is touching. Watch passes SDL's
 * events to Note, which updates the held counts and the time of the last input; ApplyPagePacing
 * then turns these into the browser's loop timing. Both sides read the same clock, in seconds.
 */
#include "backends/web/web_frame_pace.h"

#include <emscripten.h>

#include <algorithm>

namespace farm {

namespace {

double Now() {
    return emscripten_get_now() / 1000.0;
}

int Watch(void* data, SDL_Event* event) {
    static_cast<PageFramePace*>(data)->Note(*event, Now());
    // SDL ignores an event watch's result, so the event still reaches the game.
    return 0;
}

}  // namespace

void PageFramePace::Note(const SDL_Event& event, double now) {
    switch (event.type) {
        case SDL_KEYDOWN:
            // A held key repeats its press but is released once; counting repeats would leave
            // held_ above zero.
            if (!event.key.repeat) ++held_;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_FINGERDOWN:
        case SDL_CONTROLLERBUTTONDOWN:
            ++held_;
            break;
        case SDL_KEYUP:
        case SDL_MOUSEBUTTONUP:
        case SDL_FINGERUP:
        case SDL_CONTROLLERBUTTONUP:
            // Stops at zero, so a release whose press was not counted cannot cancel a later press.
            held_ = std::max(0, held_ - 1);
            break;
        case SDL_CONTROLLERAXISMOTION: {
            // Out of the walk's rest zone (a fifth of the stick's travel).
            const std::uint32_t bit = 1u << (event.caxis.axis & 31);
            if (event.caxis.value > 6553 || event.caxis.value < -6553)
                axesHeld_ |= bit;
            else
                axesHeld_ &= ~bit;
            break;
        }
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERMOTION:
        case SDL_TEXTINPUT:
        case SDL_WINDOWEVENT:
            break;
        default:
            // Other events leave the idle clock alone.
            return;
    }
    lastInput_ = now;
}

int PageFramePace::FramesPerRun(double now) const {
    // With the last input at 7.5 and nothing held, 10.0 gives 1 and 10.5 gives 2.
    return held_ > 0 || axesHeld_ != 0 || now - lastInput_ < kIdleSeconds ? 1 : 2;
}

void StartPagePacing(PageFramePace& pace) {
    SDL_AddEventWatch(Watch, &pace);
}

void ApplyPagePacing(const PageFramePace& pace) {
    const int frames = pace.FramesPerRun(Now());
    int mode = 0, value = 0;
    emscripten_get_main_loop_timing(&mode, &value);
    // The timing is set only when it differs.
    if (mode != EM_TIMING_RAF || value != frames)
        emscripten_set_main_loop_timing(EM_TIMING_RAF, frames);
}

}  // namespace farm
