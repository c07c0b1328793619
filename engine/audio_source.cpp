#include <algorithm>
#include <cmath>

#include "platform/audio.h"

namespace farm {

AudioSource::AudioSource(const AudioSource& o)
    : Component(o),
      mute(o.mute),
      loop(o.loop),
      playOnAwake(o.playOnAwake),
      clip_(o.clip_),
      volume_(o.volume_) {}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    Stop();
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::Play() {
    if (!clip_) return;
    if (playing_) position_ = 0;
    playing_ = true;
    paused_ = false;
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    position_ = 0;
}

void AudioSource::Pause() {
    if (!playing_) return;
    playing_ = false;
    paused_ = true;
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    playing_ = true;
}

float AudioSource::time() const {
    return clip_ ? static_cast<float>(position_ / clip_->frequency()) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
    if (!clip_) return;
    double frames = std::isfinite(seconds) ? double(seconds) * clip_->frequency() : 0.0;
    position_ = std::clamp(frames, 0.0, double(clip_->samples() - 1));
}

int AudioSource::timeSamples() const {
    return static_cast<int>(position_);
}

void AudioSource::SetTimeSamples(int frames) {
    if (!clip_) return;
    position_ = std::clamp(frames, 0, clip_->samples() - 1);
}

void AudioSource::Ended() {
    playing_ = false;
    position_ = 0;
}

void AudioSource::MoveBy(double clipFrames) {
    position_ += clipFrames;
    const double n = clip_->samples();
    if (position_ < n) return;
    if (loop)
        position_ = std::fmod(position_, n);
    else
        Ended();
}

void AudioSource::Advance(double seconds) {
    if (!playing_ || !clip_ || !(seconds > 0)) return;
    MoveBy(seconds * clip_->frequency());
}

void AudioSource::MixInto(float* out, int frames, int channels, int deviceRate) {
    if (!playing_ || !clip_ || frames <= 0 || deviceRate <= 0) return;
    const AudioClip& c = *clip_;
    const double step = double(c.frequency()) / deviceRate;
    if (mute || volume_ <= 0) {
        MoveBy(step * frames);
        return;
    }
    const int n = c.samples();
    const int cc = c.channels();
    const float* d = c.data().data();
    const float vol = volume_;
    // Positions are computed from the start of the block, not summed, so that a block of
    // frames moves exactly as far as Advance would.
    double base = position_;
    for (int i = 0; i < frames; ++i) {
        double p = base + i * step;
        if (p >= n) {
            if (!loop) {
                Ended();
                return;
            }
            double wraps = std::floor(p / n) * n;
            base -= wraps;
            p = std::max(0.0, p - wraps);
        }
        const int i0 = std::min(static_cast<int>(p), n - 1);
        const int i1 = i0 + 1 < n ? i0 + 1 : (loop ? 0 : i0);
        const float f = static_cast<float>(p - i0);
        const float* a = d + static_cast<ptrdiff_t>(i0) * cc;
        const float* b = d + static_cast<ptrdiff_t>(i1) * cc;
        float* o = out + static_cast<ptrdiff_t>(i) * channels;
        if (cc == 1 || channels == 1) {
            float s = 0;
            for (int k = 0; k < cc; ++k) s += a[k] + (b[k] - a[k]) * f;
            s *= vol / static_cast<float>(cc);
            for (int ch = 0; ch < channels; ++ch) o[ch] += s;
        } else {
            for (int ch = 0; ch < channels; ++ch) {
                int k = ch % cc;
                o[ch] += (a[k] + (b[k] - a[k]) * f) * vol;
            }
        }
    }
    position_ = base;
    MoveBy(step * frames);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::LateUpdate() {
    // With a mixer the position follows what it mixed; without one, frame time moves it.
    if (!engine().registry().Find<AudioMixer>()) Advance(engine().time().unscaledDeltaTime);
}

}  // namespace farm
