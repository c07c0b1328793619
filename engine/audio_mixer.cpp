#include <algorithm>
#include <cmath>

#include "platform/audio.h"

namespace farm {

namespace {
constexpr int kFallbackRate = 48000;
constexpr int kFallbackChannels = 2;
}  // namespace

AudioMixer::AudioMixer(std::shared_ptr<AudioOutput> output) : output_(std::move(output)) {
    rate_ = output_ ? output_->sampleRate() : 0;
    channels_ = output_ ? output_->channels() : 0;
    if (rate_ <= 0 || rate_ > AudioClip::kMaxFrequency) rate_ = kFallbackRate;
    if (channels_ <= 0 || channels_ > AudioClip::kMaxChannels) channels_ = kFallbackChannels;
}

int AudioMixer::FramesFor(double seconds) {
    if (!(seconds > 0)) seconds = 0;
    carry_ += seconds * rate_;
    const double whole = std::floor(carry_);
    carry_ -= whole;
    int frames = static_cast<int>(whole);
    if (!output_) return frames;
    const int queued = output_->QueuedFrames();
    // The device plays at its own clock; frame time drifts from it. Too much queued: let it
    // drain. Nearly dry (start-up, a stalled frame): fill up to the target at once.
    if (queued > kHighLatencySeconds * rate_) return 0;
    if (queued < kLowLatencySeconds * rate_)
        frames += static_cast<int>(kTargetLatencySeconds * rate_) - std::max(queued, 0);
    return frames;
}

void AudioMixer::Produce(Engine& engine, int frames) {
    if (frames <= 0) return;
    const size_t values = static_cast<size_t>(frames) * static_cast<size_t>(channels_);
    if (mix_.size() < values) mix_.resize(values);
    std::fill_n(mix_.begin(), values, 0.0f);
    sources_.clear();
    engine.FindAll(sources_);
    for (AudioSource* s : sources_)
        if (s->isPlaying() && s->isActiveAndEnabled())
            s->MixInto(mix_.data(), frames, channels_, rate_);
    for (size_t i = 0; i < values; ++i) mix_[i] = std::clamp(mix_[i], -1.0f, 1.0f);
    if (output_) output_->Queue(mix_.data(), frames);
    produced_ += frames;
}

void AudioMixer::EndFrame(Engine& engine) {
    Produce(engine, FramesFor(engine.time().unscaledDeltaTime));
}

}  // namespace farm
