#pragma once
// Shared pieces of the audio tests: test signals and an output device that keeps what it got.
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "platform/audio.h"

namespace farm::test {

/// amplitude × cos(2π f t): starts at its peak, so the first frame of a tone is easy to find.
inline std::vector<float> Tone(int frames, double hz, int rate, float amplitude) {
    std::vector<float> v(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
        v[i] = amplitude * static_cast<float>(std::cos(2 * std::numbers::pi * hz * i / rate));
    return v;
}

inline std::shared_ptr<AudioClip> MonoClip(const std::vector<float>& values, int rate) {
    auto clip = AudioClip::Create("test", static_cast<int>(values.size()), 1, rate);
    clip->SetData(values, 0);
    return clip;
}

/// A device whose queue level the test sets; keeps every frame and each Queue call's size.
class RecordingOutput final : public AudioOutput {
  public:
    RecordingOutput(int rate, int channels)
        : rate_(rate),
          channels_(channels),
          queued_(static_cast<int>(AudioMixer::kTargetLatencySeconds * rate)) {}
    int sampleRate() const override { return rate_; }
    int channels() const override { return channels_; }
    int QueuedFrames() const override { return queued_; }
    void Queue(const float* interleaved, int frames) override {
        calls.push_back(frames);
        values.insert(values.end(), interleaved, interleaved + frames * channels_);
    }
    void SetQueued(int frames) { queued_ = frames; }
    /// Value of channel `ch` at frame `frame`.
    float At(size_t frame, int ch = 0) const { return values[frame * channels_ + ch]; }
    size_t frames() const { return values.size() / channels_; }

    std::vector<int> calls;
    std::vector<float> values;

  private:
    int rate_;
    int channels_;
    int queued_;
};

/// A device that pulls, as SDL's does, but only when the test says: `Pull` stands for one
/// callback of the device's thread. Keeps every frame pulled.
class PullingOutput final : public AudioOutput {
  public:
    PullingOutput(int rate, int channels) : rate_(rate), channels_(channels) {}
    int sampleRate() const override { return rate_; }
    int channels() const override { return channels_; }
    bool Attach(AudioRenderer* r) override {
        renderer_ = r;
        return true;
    }
    void Detach() override { renderer_ = nullptr; }
    int QueuedFrames() const override { return 0; }
    void Queue(const float*, int) override { ++queueCalls; }
    void Close() override {
        ++closeCalls;
        if (onClose) onClose();
    }

    /// One buffer of `frames` frames; silence while nothing is attached.
    void Pull(int frames) {
        const size_t start = values.size();
        values.resize(start + static_cast<size_t>(frames) * channels_, 0.0f);
        if (renderer_) renderer_->Render(values.data() + start, frames);
    }
    bool attached() const { return renderer_ != nullptr; }
    float At(size_t frame, int ch = 0) const { return values[frame * channels_ + ch]; }
    size_t frames() const { return values.size() / channels_; }

    std::vector<float> values;
    int queueCalls = 0;
    int closeCalls = 0;
    std::function<void()> onClose;

  private:
    int rate_;
    int channels_;
    AudioRenderer* renderer_ = nullptr;
};

}  // namespace farm::test
