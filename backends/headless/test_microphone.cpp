/*
 * Plays a fed signal as if it were recorded live. Feeding keeps the samples at their own rate;
 * Open or a feed while open resamples them to the device rate and starts from the beginning. Read
 * then hands out as many frames as time has earned, by the clock if there is one and otherwise by
 * the frame time, and continues with silence once the signal runs out.
 */
#include "backends/headless/test_microphone.h"

#include <algorithm>
#include <cmath>

#include "engine/wav_file.h"

namespace farm {

namespace {

/// Linear resampling; enough for a test signal.
std::vector<float> Resample(const std::vector<float>& in, int fromRate, int toRate) {
    if (fromRate == toRate || in.empty()) return in;
    const double ratio = double(fromRate) / toRate;
    // From 8000 to 16000 the ratio is 0.5, so {0, 1} becomes four values: 0, 0.5, 1, 1. The last
    // repeats because i1 is held at the final sample.
    const double length = std::min(double(AudioClip::kMaxValues), in.size() / ratio);
    std::vector<float> out(static_cast<size_t>(std::llround(length)));
    for (size_t i = 0; i < out.size(); ++i) {
        const double p = i * ratio;
        const size_t i0 = std::min(static_cast<size_t>(p), in.size() - 1);
        const size_t i1 = std::min(i0 + 1, in.size() - 1);
        const float f = static_cast<float>(p - i0);
        out[i] = in[i0] + (in[i1] - in[i0]) * f;
    }
    return out;
}

}  // namespace

void TestMicrophone::SetNone() {
    mode_ = Mode::None;
    feed_.clear();
    playing_.clear();
    cursor_ = 0;
}

void TestMicrophone::FeedSilence() {
    mode_ = Mode::Silence;
    feed_.clear();
    playing_.clear();
    cursor_ = 0;
}

bool TestMicrophone::FeedSamples(std::vector<float> mono, int rate) {
    if (mono.empty() || rate <= 0 || rate > AudioClip::kMaxFrequency) {
        FeedSilence();
        return false;
    }
    mode_ = Mode::Samples;
    feed_ = std::move(mono);
    feedRate_ = rate;
    // While closed there is no device rate to resample to yet, so Open does it later.
    if (open_) Rewind();
    return true;
}

bool TestMicrophone::FeedWav(const std::string& path, std::string& error) {
    WavData wav;
    if (!ReadWavFile(path, wav, error)) {
        FeedSilence();
        return false;
    }
    if (!FeedSamples(MonoFloats(wav), wav.sampleRate)) {
        error = "the file holds no samples";
        return false;
    }
    return true;
}

std::vector<std::string> TestMicrophone::ListDevices() {
    if (mode_ == Mode::None) return {};
    return {kDeviceName};
}

bool TestMicrophone::Open(const std::string& device, int frequency) {
    if (mode_ == Mode::None || device != kDeviceName || frequency <= 0) return false;
    open_ = true;
    rate_ = frequency;
    pending_ = 0;
    // Restarting the clock mark keeps time from before the opening from counting as recorded
    // sound.
    if (clock_) lastRead_ = clock_->RealSeconds();
    Rewind();
    return true;
}

void TestMicrophone::Rewind() {
    playing_ = mode_ == Mode::Samples ? Resample(feed_, feedRate_, rate_) : std::vector<float>{};
    cursor_ = 0;
}

int TestMicrophone::Read(float* out, int maxFrames, double frameSeconds) {
    // Choosing no microphone while open makes reads return -1, as if the device had been pulled
    // out.
    if (!open_ || mode_ == Mode::None) return -1;
    if (clock_) {
        double now = clock_->RealSeconds();
        pending_ += std::max(0.0, now - lastRead_) * rate_;
        lastRead_ = now;
    } else if (frameSeconds > 0) {
        pending_ += frameSeconds * rate_;
    }
    const int due =
        // The nudge keeps clock sums like 180 × (1/60) × 16000 from landing a hair under a whole.
        static_cast<int>(std::min(std::floor(pending_ + 1e-6), double(std::max(maxFrames, 0))));
    // The remainder carries over: at 16000 and 1/60 second, 266.67 frames are earned, 266 go out,
    // and the next call gives 267. Frames held back by maxFrames also wait here.
    pending_ -= due;
    const size_t fromFeed = std::min(static_cast<size_t>(due), playing_.size() - cursor_);
    std::copy_n(playing_.begin() + static_cast<ptrdiff_t>(cursor_), fromFeed, out);
    std::fill(out + fromFeed, out + due, 0.0f);
    cursor_ += fromFeed;
    return due;
}

void TestMicrophone::Close() {
    open_ = false;
    pending_ = 0;
}

}  // namespace farm
