/*
 * Records one SDL device at a time as mono floats. Open sets no callback, so SDL queues what it
 * records and Read takes it from that queue on the caller's thread. Opening again closes the
 * device before, and a failure leaves SDL's message in error_.
 */
#include "backends/sdl/sdl_capture.h"

#include <SDL.h>

namespace farm {

SdlCapture::SdlCapture(int bufferFrames) : bufferFrames_(bufferFrames) {
    if (!subsystem_.ok()) error_ = subsystem_.error();
}

SdlCapture::~SdlCapture() {
    Close();
}

std::vector<std::string> SdlCapture::ListDevices() {
    std::vector<std::string> names;
    if (!subsystem_.ok()) return names;
    const int n = SDL_GetNumAudioDevices(1);
    for (int i = 0; i < n; ++i)
        if (const char* name = SDL_GetAudioDeviceName(i, 1)) names.emplace_back(name);
    return names;
}

bool SdlCapture::Open(const std::string& device, int frequency) {
    Close();
    if (!subsystem_.ok()) return false;
    SDL_AudioSpec want{};
    want.freq = frequency;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = static_cast<Uint16>(bufferFrames_);
    SDL_AudioSpec have{};
    // An empty name becomes null, SDL's default device; the final 0 allows no format changes, so
    // SDL converts.
    device_ = SDL_OpenAudioDevice(device.empty() ? nullptr : device.c_str(), 1, &want, &have, 0);
    if (device_ == 0) {
        error_ = SDL_GetError();
        return false;
    }
    // Capture devices open paused.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

int SdlCapture::Read(float* out, int maxFrames, double) {
    // -1 means no running device; 0 only means nothing is waiting.
    if (device_ == 0 || SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED) return -1;
    if (maxFrames <= 0) return 0;
    const Uint32 bytes =
        SDL_DequeueAudio(device_, out, static_cast<Uint32>(maxFrames) * sizeof(float));
    return static_cast<int>(bytes / sizeof(float));
}

void SdlCapture::Close() {
    if (device_) SDL_CloseAudioDevice(device_);
    device_ = 0;
}

}  // namespace farm
