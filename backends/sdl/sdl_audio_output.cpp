#include "backends/sdl/sdl_audio_output.h"

#include <SDL.h>

#include "backends/headless/null_audio_output.h"

namespace farm {

namespace {
constexpr int kBytesPerFrame = SdlAudioOutput::kChannels * sizeof(float);
}

std::shared_ptr<SdlAudioOutput> SdlAudioOutput::Open(Log& log) {
    std::shared_ptr<SdlAudioOutput> out(new SdlAudioOutput());
    if (!out->subsystem_.ok()) {
        log.Warning("Audio: no sound output (" + out->subsystem_.error() + "); sound is off");
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = kChannels;
    want.samples = 1024;
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts to whatever the hardware takes.
    out->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (out->device_ == 0) {
        log.Warning(std::string("Audio: no sound output (") + SDL_GetError() + "); sound is off");
        return nullptr;
    }
    SDL_PauseAudioDevice(out->device_, 0);
    return out;
}

SdlAudioOutput::~SdlAudioOutput() {
    if (device_) SDL_CloseAudioDevice(device_);
}

int SdlAudioOutput::QueuedFrames() const {
    return static_cast<int>(SDL_GetQueuedAudioSize(device_) / kBytesPerFrame);
}

void SdlAudioOutput::Queue(const float* interleaved, int frames) {
    if (frames <= 0) return;
    SDL_QueueAudio(device_, interleaved, static_cast<Uint32>(frames) * kBytesPerFrame);
}

std::shared_ptr<AudioOutput> OpenAudioOutput(Log& log) {
    if (auto sdl = SdlAudioOutput::Open(log)) return sdl;
    return std::make_shared<NullAudioOutput>();
}

}  // namespace farm
