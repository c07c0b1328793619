/*
 * Pairs each successful start of SDL's audio with one stop; a failed start keeps SDL's reason
 * instead.
 */
#include "backends/sdl/sdl_audio_subsystem.h"

#include <SDL.h>

namespace farm {

SdlAudioSubsystem::SdlAudioSubsystem() {
    ok_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!ok_) error_ = SDL_GetError();
}

SdlAudioSubsystem::~SdlAudioSubsystem() {
    if (ok_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace farm
