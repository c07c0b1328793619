/*
 * Keeps a source's play state, a position in clip frames plus playing and paused flags, and
 * forwards play, stop, pause, seek and volume calls to the mixer while mixer_ is set. With no
 * voice, LateUpdate moves the position by frame time, so a source keeps time even when nothing
 * renders it. OnEnable registers before it starts a voice, and OnDisable stops before it
 * unregisters.
 */
#include <algorithm>
#include <cmath>

#include "platform/audio.h"
#include "platform/engine.h"

namespace farm {

// Copies the settings and shares the clip; the play state, mixer and voice are left out.
AudioSource::AudioSource(const AudioSource& o)
    : Component(o),
      mute(o.mute),
      loop(o.loop),
      playOnAwake(o.playOnAwake),
      ducksOthers(o.ducksOthers),
      duckedVolume(o.duckedVolume),
      clip_(o.clip_),
      volume_(o.volume_) {}

AudioSource::~AudioSource() {
    if (mixer_) mixer_->Unregister(*this);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    Stop();
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    // NaN is tested first because std::clamp would let it through.
    volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    if (mixer_ && volume_ != sentVolume_) mixer_->SendSettings(*this);
}

void AudioSource::Play() {
    if (!clip_) return;
    // Only a source that is already playing rewinds; a paused one goes on from its kept position.
    if (playing_) position_ = 0;
    playing_ = true;
    paused_ = false;
    if (mixer_) mixer_->StartVoice(*this);
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    position_ = 0;
    if (mixer_) mixer_->StopVoice(*this);
}

void AudioSource::Pause() {
    if (!playing_) return;
    playing_ = false;
    paused_ = true;
    if (mixer_) mixer_->SendPause(*this, true);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    playing_ = true;
    if (!mixer_) return;
    // With no voice left to resume, a new one is started instead.
    if (voice_ >= 0)
        mixer_->SendPause(*this, false);
    else
        mixer_->StartVoice(*this);
}

float AudioSource::time() const {
    return clip_ ? static_cast<float>(position_ / clip_->frequency()) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
    if (!clip_) return;
    double frames = std::isfinite(seconds) ? double(seconds) * clip_->frequency() : 0.0;
    position_ = std::clamp(frames, 0.0, double(clip_->samples() - 1));
    if (mixer_) mixer_->SendSeek(*this);
}

int AudioSource::timeSamples() const {
    return static_cast<int>(position_);
}

void AudioSource::SetTimeSamples(int frames) {
    if (!clip_) return;
    position_ = std::clamp(frames, 0, clip_->samples() - 1);
    if (mixer_) mixer_->SendSeek(*this);
}

// In a clip of 100 frames, moving from 95 by 10 gives 5 when looping; otherwise the source stops
// and rewinds to 0.
void AudioSource::MoveBy(double clipFrames) {
    position_ += clipFrames;
    const double n = clip_->samples();
    if (position_ < n) return;
    if (loop) {
        position_ = std::fmod(position_, n);
    } else {
        playing_ = false;
        position_ = 0;
    }
}

void AudioSource::Advance(double seconds) {
    if (!playing_ || !clip_ || !(seconds > 0)) return;
    MoveBy(seconds * clip_->frequency());
}

void AudioSource::OnEnable() {
    if (auto* mixer = engine().registry().Find<AudioMixer>()) {
        mixer->Register(*this);
        // Played while disabled: the voice starts now.
        if (playing_ && voice_ < 0) mixer->StartVoice(*this);
    }
    if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() {
    Stop();
    if (mixer_) mixer_->Unregister(*this);
}

void AudioSource::LateUpdate() {
    // A voice moves the position as it plays; without one (no mixer, or every voice taken)
    // frame time moves it.
    if (voice_ < 0) Advance(engine().time().unscaledDeltaTime);
}

}  // namespace farm
