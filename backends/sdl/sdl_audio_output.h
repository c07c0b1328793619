#pragma once
// Sound output through an SDL audio device that pulls: SDL's audio thread calls back for every
// buffer and the mixer's voices render it there, so a slow frame never leaves the device dry.
#include <atomic>
#include <cstdint>
#include <memory>

#include "backends/sdl/sdl_audio_subsystem.h"
#include "platform/audio.h"

namespace farm {

class SdlAudioOutput final : public AudioOutput {
  public:
    static constexpr int kRate = 48000;
    static constexpr int kChannels = 2;
    /// Frames per callback asked of SDL: about 21 ms, the delay before a played sound is heard.
    static constexpr int kBufferFrames = 1024;

    /// The default device as float stereo at 48 kHz (SDL converts for the hardware), playing
    /// silence until a renderer is attached; nullptr, with a warning in `log`, when there is none.
    static std::shared_ptr<SdlAudioOutput> Open(Log& log);
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    int sampleRate() const override { return kRate; }
    int channels() const override { return kChannels; }
    bool Attach(AudioRenderer* renderer) override;
    void Detach() override;
    /// A pulling device queues nothing.
    int QueuedFrames() const override { return 0; }
    void Queue(const float*, int) override {}

    /// Frames per callback SDL granted.
    int bufferFrames() const { return bufferFrames_; }
    /// Frames handed to SDL by the callback so far, silence included.
    int64_t framesPulled() const { return pulled_.load(std::memory_order_acquire); }
    /// Closes the device (the destructor does too); nothing is called back afterwards.
    void Close() override;

  private:
    SdlAudioOutput() = default;
    static void Callback(void* self, uint8_t* stream, int bytes);

    SdlAudioSubsystem subsystem_;  // outlives the device: declared first
    uint32_t device_ = 0;
    int bufferFrames_ = kBufferFrames;
    AudioRenderer* renderer_ = nullptr;  // read by the callback, changed under the device lock
    std::atomic<int64_t> pulled_{0};
};

/// The SDL output, or a null output (sound off) when no device opens.
std::shared_ptr<AudioOutput> OpenAudioOutput(Log& log);

}  // namespace farm
