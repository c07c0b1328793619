/*
 * Plays one voice clip at a time and moves the animal's picture with the sound. Speak cuts off
 * whatever is running, copies the clip's samples and starts a routine. While the source plays,
 * that routine sets the volume by distance each frame, measures the loudness at the playback
 * position and squashes the height to match. Once the source stops, the height springs back and
 * SpeakFinished is raised. Awake stores the resting scale that all of this restores, so it has to
 * run first.
 */
#include "animals/voice_animal_speaker.h"

#include <algorithm>
#include <cmath>

#include "animals/player_lookup.h"
#include "core/game_settings_ui.h"
#include "platform/engine.h"
#include "platform/operations.h"
#include "ui/global_sfx_mute_panels.h"

namespace farm {

namespace {
/// The return to full height after a clip.
constexpr float kSpringBackSeconds = 0.06f;
}  // namespace

void VoiceAnimalSpeaker::Declare(Declaration<VoiceAnimalSpeaker>& d) {
    d.Operation("StopSpeak", &VoiceAnimalSpeaker::StopSpeak);
    // Read-only queries, for scenarios to keep with "result".
    d.Operation("IsSpeaking", &VoiceAnimalSpeaker::IsSpeaking);
    d.Operation("GetDistanceVolume", &VoiceAnimalSpeaker::GetDistanceVolume);
    d.Operation("GetCurrentAudibleVolume", &VoiceAnimalSpeaker::GetCurrentAudibleVolume);
}

// Copies the settings only; the running routine, cached samples and stored scale are left out, so
// a copy does not begin in the middle of a clip.
VoiceAnimalSpeaker::VoiceAnimalSpeaker(const VoiceAnimalSpeaker& o)
    : Component(o),
      audioSource(o.audioSource),
      spriteRenderer(o.spriteRenderer),
      uiImage(o.uiImage),
      defaultSprite(o.defaultSprite),
      talkingSprite(o.talkingSprite),
      maxCompression(o.maxCompression),
      soundThreshold(o.soundThreshold),
      soundFullAt(o.soundFullAt),
      compressSpeed(o.compressSpeed),
      returnSpeed(o.returnSpeed),
      rmsSamples(o.rmsSamples),
      volumeTarget(o.volumeTarget),
      minDistance(o.minDistance),
      maxDistance(o.maxDistance),
      maxVolume(o.maxVolume),
      minVolume(o.minVolume),
      distanceCurve(o.distanceCurve) {}

void VoiceAnimalSpeaker::Awake() {
    if (!audioSource) {
        AudioSource* own = GetComponent<AudioSource>();
        audioSource = Ref<AudioSource>(own ? own : &gameObject().AddComponent<AudioSource>());
    }
    if (AudioSource* source = audioSource.get()) {
        source->playOnAwake = false;
        source->loop = false;
    }
    if (!spriteRenderer)
        spriteRenderer = Ref<SpriteRenderer>(gameObject().GetComponentInChildren<SpriteRenderer>());
    if (!uiImage) uiImage = Ref<Image>(gameObject().GetComponentInChildren<Image>());
    if (!volumeTarget) volumeTarget = Ref<GameObject>(FindPlayerObject(engine()));
    // Bounds the loudness window, and with it the work done per frame.
    rmsSamples = std::clamp(rmsSamples, 64, 2048);
    _baseScale = gameObject().localScale();
    SetDefaultVisual();
}

void VoiceAnimalSpeaker::OnDisable() {
    StopSpeaking(false);
}

// A null clip is ignored and leaves the current speech running. Replacing a clip does not raise
// SpeakFinished for the one cut off.
void VoiceAnimalSpeaker::Speak(std::shared_ptr<AudioClip> clip) {
    if (!clip) return;
    StopSpeaking(false);
    CacheClipData(clip);
    const RoutineId id = StartRoutine(SpeakRoutine(std::move(clip)));
    // A routine that ended within the call has already cleared its id.
    _co = IsRoutineRunning(id) ? id : 0;
}

void VoiceAnimalSpeaker::StopSpeak() {
    StopSpeaking(true);
}

// Safe to call when nothing plays: it only puts the resting state back. Listeners hear of the stop
// only when notify is true, as from StopSpeak; disabling is silent.
void VoiceAnimalSpeaker::StopSpeaking(bool notify) {
    _isSpeaking = false;
    if (_co != 0) {
        StopRoutine(_co);
        _co = 0;
    }
    if (AudioSource* source = audioSource.get()) {
        source->Stop();
        source->SetVolume(maxVolume);
    }
    gameObject().SetLocalScale(_baseScale);
    SetDefaultVisual();
    if (notify) SpeakFinished.Raise(*this);
}

void VoiceAnimalSpeaker::SetDefaultVisual() {
    if (!defaultSprite) return;
    if (SpriteRenderer* r = spriteRenderer.get()) r->sprite = defaultSprite;
    if (Image* i = uiImage.get()) i->sprite = defaultSprite;
}

void VoiceAnimalSpeaker::SetTalkingVisual() {
    if (!talkingSprite) return;
    if (SpriteRenderer* r = spriteRenderer.get()) r->sprite = talkingSprite;
    if (Image* i = uiImage.get()) i->sprite = talkingSprite;
}

float VoiceAnimalSpeaker::GetDistanceVolume() const {
    const GameObject* target = volumeTarget.get();
    // Equal distances would divide by zero below.
    if (!target || minDistance >= maxDistance) return maxVolume;
    const float d = Distance(gameObject().position(), target->position());
    const float t = std::clamp((d - minDistance) / (maxDistance - minDistance), 0.0f, 1.0f);
    const float c = std::pow(t, distanceCurve);
    return maxVolume + (minVolume - maxVolume) * std::clamp(c, 0.0f, 1.0f);
}

// Muting only silences the source. The clip plays on and the picture still moves, because loudness
// is read from the samples and not from the output.
float VoiceAnimalSpeaker::GetCurrentAudibleVolume() const {
    if (!GameSettingsUI::IsSfxEnabled(engine()) || GlobalSfxMutePanels::IsMuted(engine())) return 0;
    return GetDistanceVolume();
}

void VoiceAnimalSpeaker::CacheClipData(const std::shared_ptr<AudioClip>& clip) {
    if (!clip) {
        _clipSamples.clear();
        _cachedClipSamplesCount = 0;
        _cachedClip.reset();
        return;
    }
    // An animal repeating the same clip object skips the copy.
    if (clip == _cachedClip && !_clipSamples.empty()) return;
    const std::span<const float> data = clip->data();
    _clipSamples.assign(data.begin(), data.end());
    _cachedClipSamplesCount = static_cast<int>(_clipSamples.size());
    _cachedClip = clip;
}

float VoiceAnimalSpeaker::GetCurrentClipRms() {
    const AudioSource* source = audioSource.get();
    if (!source || !source->clip()) return 0;
    if (_clipSamples.empty() || _cachedClip != source->clip()) CacheClipData(source->clip());
    const int length = _cachedClipSamplesCount;
    if (length <= 0) return 0;
    const int n = std::min(rmsSamples, length);
    if (n <= 0) return 0;
    const int channels = std::max(1, source->clip()->channels());
    // The position counts frames while the samples are interleaved: frame 1000 of a stereo clip is
    // index 2000. The product is 64-bit so that it cannot overflow before the clamp.
    const int64_t position = int64_t{source->timeSamples()} * channels;
    const int start = static_cast<int>(std::clamp<int64_t>(position, 0, length - 1));
    const int end = std::min(start + n, length);
    if (start >= end) return 0;
    // Independent partial sums: one running sum is a chain of dependent adds, four times slower
    // over the largest window.
    const float* v = _clipSamples.data();
    double partial[4] = {0, 0, 0, 0};
    int i = start;
    for (; i + 4 <= end; i += 4)
        for (int k = 0; k < 4; ++k) partial[k] += double{v[i + k]} * v[i + k];
    double sum = (partial[0] + partial[1]) + (partial[2] + partial[3]);
    // The up to three samples left after the groups of four.
    for (; i < end; ++i) sum += double{v[i]} * v[i];
    // Divides by the real window length, which is shorter than n near the end of the clip.
    return static_cast<float>(std::sqrt(sum / (end - start)));
}

void VoiceAnimalSpeaker::AnimateSpeechFrame(float dt) {
    if (AudioSource* source = audioSource.get()) source->SetVolume(GetCurrentAudibleVolume());
    const float r = GetCurrentClipRms();
    float target = 0;
    if (r >= soundThreshold) {
        // Keeps the divisor above zero when soundFullAt is not above the threshold. With 0.02 and
        // 0.12, a loudness of 0.07 gives a target of 0.5.
        const float full = std::max(soundFullAt, soundThreshold + 0.0001f);
        target = std::clamp((r - soundThreshold) / (full - soundThreshold), 0.0f, 1.0f);
    }
    const float rate = target > _compression01 ? compressSpeed : returnSpeed;
    // Exponential easing keeps the speed independent of the frame rate: a rate of 10 over 0.1 s
    // covers about 63% of the gap, in one frame or in several.
    const float k = std::clamp(1 - std::exp(-rate * dt), 0.0f, 1.0f);
    _compression01 += (target - _compression01) * k;
    if (r >= soundThreshold)
        SetTalkingVisual();
    else
        SetDefaultVisual();
    gameObject().SetLocalScale(
        {_baseScale.x, _baseScale.y * (1 - _compression01 * maxCompression), _baseScale.z});
}

Routine VoiceAnimalSpeaker::SpeakRoutine(std::shared_ptr<AudioClip> clip) {
    _isSpeaking = true;
    if (AudioSource* source = audioSource.get()) {
        source->Stop();
        source->SetClip(clip);
        source->SetVolume(GetCurrentAudibleVolume());
        source->Play();
    }
    SetDefaultVisual();
    _compression01 = 0;

    for (;;) {
        // Fetched anew each frame, since the source may be gone after a wait.
        const AudioSource* source = audioSource.get();
        if (!source || !source->isPlaying()) break;
        AnimateSpeechFrame(engine().time().unscaledDeltaTime);
        co_await NextFrame{};
    }

    SetDefaultVisual();
    float t = 0;
    const Vec3 from = gameObject().localScale();
    while (t < 1) {
        t += engine().time().unscaledDeltaTime / kSpringBackSeconds;
        // The clamp stops the last step from overshooting: at 60 frames per second t reaches 1.11
        // on the fourth step.
        gameObject().SetLocalScale(from + (_baseScale - from) * std::clamp(t, 0.0f, 1.0f));
        co_await NextFrame{};
    }

    gameObject().SetLocalScale(_baseScale);
    // Cleared before the event, so that a listener calling Speak does not stop this routine from
    // inside itself. The event comes last so that nothing here overwrites what the listener
    // started.
    _co = 0;
    _isSpeaking = false;
    if (AudioSource* source = audioSource.get()) source->SetVolume(maxVolume);
    SpeakFinished.Raise(*this);
}

}  // namespace farm
