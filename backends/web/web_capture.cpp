/*
 * Puts the page's microphone script beside SDL's capture: the script knows the player's answer,
 * SDL delivers the sound. The answer is read anew at each call, so a change shows without
 * reopening.
 */
#include "backends/web/web_capture.h"

#include <emscripten.h>

namespace farm {

MicrophonePermission WebCapture::permission() const {
    // 0 not asked, 1 pending, 2 granted, 3 denied; a page without the script never asks.
    const int state = EM_ASM_INT({
        var mic = Module["farmMicrophone"];
        return mic ? mic.code() : 2;
    });
    switch (state) {
        case 1:
            return MicrophonePermission::Pending;
        case 2:
            return MicrophonePermission::Granted;
        case 3:
            return MicrophonePermission::Denied;
        // Covers 0 and also a number this switch does not know.
        default:
            return MicrophonePermission::NotAsked;
    }
}

bool WebCapture::Open(const std::string& device, int frequency) {
    return sdl_.Open(device, frequency);
}

void WebCapture::Close() {
    // Without the page's script there are no tracks to stop here, and SDL's side is still closed.
    EM_ASM({
        var mic = Module["farmMicrophone"];
        if (mic) mic.stopTracks();
    });
    sdl_.Close();
}

}  // namespace farm
