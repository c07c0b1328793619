/*
 * Counts the frames it is given and drops the samples, while reporting a constant backlog.
 */
#include "backends/headless/null_audio_output.h"

namespace farm {

NullAudioOutput::NullAudioOutput(int sampleRate, int channels)
    : rate_(sampleRate), channels_(channels) {}

int NullAudioOutput::QueuedFrames() const {
    return static_cast<int>(AudioMixer::kTargetLatencySeconds * rate_);
}

void NullAudioOutput::Queue(const float*, int frames) {
    // Zero or negative counts leave the total unchanged.
    if (frames > 0) queued_ += frames;
}

}  // namespace farm
