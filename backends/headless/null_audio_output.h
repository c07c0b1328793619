#pragma once
// The sound device of a headless run: an ideal device that plays exactly as fast as the mixer
// produces, so a frame produces exactly its frame time of sound.
#include <cstdint>

#include "platform/audio.h"

namespace farm {

class NullAudioOutput final : public AudioOutput {
  public:
    explicit NullAudioOutput(int sampleRate = 48000, int channels = 2);
    int sampleRate() const override { return rate_; }
    int channels() const override { return channels_; }
    /// Always the mixer's target latency.
    int QueuedFrames() const override;
    void Queue(const float* interleaved, int frames) override;

    /// Frames accepted so far.
    int64_t framesQueued() const { return queued_; }

  private:
    int rate_;
    int channels_;
    int64_t queued_ = 0;
};

}  // namespace farm
