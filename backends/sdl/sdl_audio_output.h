#pragma once
// Sound output through an SDL audio device, fed from the main thread by queueing (no callback).
#include <cstdint>
#include <memory>

#include "backends/sdl/sdl_audio_subsystem.h"
#include "platform/audio.h"

namespace farm {

class SdlAudioOutput final : public AudioOutput {
  public:
    static constexpr int kRate = 48000;
    static constexpr int kChannels = 2;

    /// The default device as float stereo at 48 kHz (SDL converts for the hardware);
    /// nullptr, with a warning in `log`, when there is none.
    static std::shared_ptr<SdlAudioOutput> Open(Log& log);
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    int sampleRate() const override { return kRate; }
    int channels() const override { return kChannels; }
    int QueuedFrames() const override;
    void Queue(const float* interleaved, int frames) override;

  private:
    SdlAudioOutput() = default;

    SdlAudioSubsystem subsystem_;  // outlives the device: declared first
    uint32_t device_ = 0;
};

/// The SDL output, or a null output (sound off) when no device opens.
std::shared_ptr<AudioOutput> OpenAudioOutput(Log& log);

}  // namespace farm
