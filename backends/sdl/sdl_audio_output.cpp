/*
 * Feeds an SDL audio device from an attached AudioRenderer, with NullAudioOutput in its place when
 * no device opens. SDL calls Callback from its own thread whenever it needs samples; the renderer
 * fills the buffer and the frames are added to `pulled_`. Attach and Detach change the renderer
 * pointer under the device lock, which keeps the callback out meanwhile.
 */
#include "backends/sdl/sdl_audio_output.h"

#include <SDL.h>

#include <cstring>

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
    want.samples = kBufferFrames;
    want.callback = &SdlAudioOutput::Callback;
    // A raw pointer, so the device must be closed before the object goes; the destructor sees to
    // that.
    want.userdata = out.get();
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts to whatever the hardware takes.
    out->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (out->device_ == 0) {
        log.Warning(std::string("Audio: no sound output (") + SDL_GetError() + "); sound is off");
        return nullptr;
    }
    if (have.samples > 0) out->bufferFrames_ = have.samples;
    // SDL opens devices paused. Callbacks start here and write silence until a renderer is
    // attached.
    SDL_PauseAudioDevice(out->device_, 0);
    return out;
}

SdlAudioOutput::~SdlAudioOutput() {
    Close();
}

void SdlAudioOutput::Close() {
    // Closing ends the callbacks, so the renderer can be cleared afterwards without the lock. A
    // second call finds no device and does nothing.
    if (device_) SDL_CloseAudioDevice(device_);
    device_ = 0;
    renderer_ = nullptr;
}

bool SdlAudioOutput::Attach(AudioRenderer* renderer) {
    if (!device_) return false;
    SDL_LockAudioDevice(device_);
    renderer_ = renderer;
    SDL_UnlockAudioDevice(device_);
    return true;
}

void SdlAudioOutput::Detach() {
    if (!device_) return;
    // The callback runs under the same lock: once this returns it is not inside the renderer.
    SDL_LockAudioDevice(device_);
    renderer_ = nullptr;
    SDL_UnlockAudioDevice(device_);
}

void SdlAudioOutput::Callback(void* self, uint8_t* stream, int bytes) {
    auto& out = *static_cast<SdlAudioOutput*>(self);
    // A frame is one float for each channel, while SDL counts the buffer in bytes.
    const int frames = bytes / kBytesPerFrame;
    if (out.renderer_)
        out.renderer_->Render(reinterpret_cast<float*>(stream), frames);
    else
        std::memset(stream, 0, static_cast<size_t>(bytes));
    out.pulled_.fetch_add(frames, std::memory_order_release);
}

std::shared_ptr<AudioOutput> OpenAudioOutput(Log& log) {
    if (auto sdl = SdlAudioOutput::Open(log)) return sdl;
    return std::make_shared<NullAudioOutput>();
}

}  // namespace farm
