#include "scenes/farm_sounds.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "scenes/synth.h"

namespace farm {

namespace {

using Sound = SfxPlayer::Sound;
using synth::Frames;
using synth::Hz;
using synth::Pluck;

/// Semitones above A3 of the notes the effects use (the music's key, A major).
constexpr int kA4 = 12, kCs5 = 16, kE5 = 19, kFs5 = 21, kA5 = 24, kB5 = 26, kCs6 = 28, kE6 = 31,
              kA6 = 36;

/// A clip being written: notes are placed by their start and length in seconds.
class Score {
  public:
    explicit Score(double seconds) : data_(static_cast<size_t>(Frames(seconds))) {}

    std::span<float> At(double start, double length) {
        const size_t from = std::min(data_.size(), static_cast<size_t>(Frames(start)));
        const size_t n = std::min(data_.size() - from, static_cast<size_t>(Frames(length)));
        return std::span<float>(data_).subspan(from, n);
    }
    void Bell(double start, double length, int semitones, double amplitude, double decay = 5) {
        synth::AddPluck(At(start, length), {.hz = Hz(semitones),
                                            .amplitude = amplitude,
                                            .attackSeconds = 0.004,
                                            .decay = decay,
                                            .harmonics = {1, 0.25, 0.4}});
    }
    void Soft(double start, double length, int semitones, double amplitude, double decay = 4) {
        synth::AddPluck(At(start, length), {.hz = Hz(semitones),
                                            .amplitude = amplitude,
                                            .attackSeconds = 0.008,
                                            .decay = decay,
                                            .harmonics = {1, 0.2, 0.05}});
    }

    std::shared_ptr<AudioClip> Finish(const char* name, float peak = kSoundEffectPeak) {
        std::span<float> all(data_);
        synth::FadeEnds(all, 0.004);
        synth::Normalise(all, peak);
        auto clip = AudioClip::Create(std::string("Sfx") + name, static_cast<int>(data_.size()), 1,
                                      synth::kRate);
        if (clip) clip->SetData(data_, 0);
        return clip;
    }

  private:
    std::vector<float> data_;
};

std::shared_ptr<AudioClip> Tap() {
    Score s(0.06);
    s.Soft(0, 0.06, kE6, 1, 6);
    s.Soft(0, 0.06, kA5, 0.4, 6);
    return s.Finish("Tap", kSoundEffectPeak * 0.6f);
}

std::shared_ptr<AudioClip> MoneyIn() {  // a coin's bright two-note chink, upward
    Score s(0.32);
    s.Bell(0, 0.1, kB5, 0.7, 4);
    s.Bell(0.07, 0.25, kE6, 1);
    return s.Finish("MoneyIn");
}

std::shared_ptr<AudioClip> MoneyOut() {  // the same coin, downward and softer
    Score s(0.3);
    s.Soft(0, 0.12, kE5, 1, 3);
    s.Soft(0.08, 0.22, kB5 - 12, 0.9);
    return s.Finish("MoneyOut", kSoundEffectPeak * 0.8f);
}

std::shared_ptr<AudioClip> Refusal() {  // a low, dull "uh-uh"
    Score s(0.3);
    const Pluck dull{.hz = Hz(-2),
                     .amplitude = 1,
                     .attackSeconds = 0.01,
                     .decay = 2,
                     .harmonics = {1, 0.5, 0.35}};
    synth::AddPluck(s.At(0, 0.12), dull);
    Pluck second = dull;
    second.hz = Hz(-4);
    synth::AddPluck(s.At(0.15, 0.15), second);
    return s.Finish("Refusal", kSoundEffectPeak * 0.8f);
}

std::shared_ptr<AudioClip> Plant() {  // a seed pressed into soft earth
    Score s(0.2);
    synth::AddGlide(s.At(0, 0.16), 320, 110, 1);
    synth::AddNoise(s.At(0, 0.08), 0.5, 0.15, 7);
    return s.Finish("Plant", kSoundEffectPeak * 0.7f);  // a low thump carries more than a chime
}

std::shared_ptr<AudioClip> Harvest() {  // a rustle of stalks, then a bright rising third
    Score s(0.42);
    synth::AddNoise(s.At(0, 0.14), 0.8, 0.35, 11);
    s.Bell(0.08, 0.15, kCs5, 0.6);
    s.Bell(0.16, 0.26, kE5 + 12, 0.7);
    return s.Finish("Harvest");
}

std::shared_ptr<AudioClip> Ripe() {  // a gentle chime, as from the field's far side
    Score s(0.6);
    s.Bell(0, 0.6, kA5, 0.6, 4);
    s.Bell(0.05, 0.55, kE6, 0.4, 4);
    return s.Finish("Ripe", kSoundEffectPeak * 0.6f);
}

std::shared_ptr<AudioClip> Purchase() {  // a quick till arpeggio
    Score s(0.5);
    const int notes[] = {kA5, kCs6, kE6, kA6};
    for (int i = 0; i < 4; ++i) s.Bell(0.05 * i, i == 3 ? 0.35 : 0.12, notes[i], 0.7);
    return s.Finish("Purchase");
}

std::shared_ptr<AudioClip> LevelUp() {  // a little fanfare ending on a held chord
    Score s(0.85);
    const int notes[] = {kA4, kCs5, kE5};
    for (int i = 0; i < 3; ++i) s.Soft(0.09 * i, 0.14, notes[i], 0.8, 2);
    for (int note : {kA5, kE5, kCs5}) s.Soft(0.27, 0.58, note, 0.6, 3.5);
    return s.Finish("LevelUp");
}

std::shared_ptr<AudioClip> Saw() {  // one stroke of a saw: a bright rasp that rises and falls
    Score s(0.16);
    synth::AddNoise(s.At(0, 0.16), 1, 0.6, 23);
    synth::AddGlide(s.At(0, 0.16), 700, 900, 0.15);
    return s.Finish("Saw", kSoundEffectPeak * 0.6f);
}

std::shared_ptr<AudioClip> Repaired() {  // two chords, the second brighter
    Score s(0.65);
    for (int note : {kE5, kA5}) s.Bell(0, 0.2, note, 0.6);
    for (int note : {kA5, kCs6, kE6}) s.Bell(0.16, 0.49, note, 0.5, 4);
    return s.Finish("Repaired");
}

std::shared_ptr<AudioClip> Reward() {  // a sparkle falling down the scale, then up an octave
    Score s(0.6);
    const int notes[] = {kA6, kE6, kCs6, kB5, kA5, kFs5 + 12};
    for (int i = 0; i < 6; ++i) s.Bell(0.045 * i, i == 5 ? 0.37 : 0.1, notes[i], 0.5);
    s.Bell(0.27, 0.33, kA6, 0.35);
    return s.Finish("Reward");
}

std::shared_ptr<AudioClip> PageTurn() {  // a soft paper swish
    Score s(0.14);
    synth::AddNoise(s.At(0, 0.14), 1, 0.25, 31);
    return s.Finish("PageTurn", kSoundEffectPeak * 0.5f);
}

}  // namespace

std::array<std::shared_ptr<AudioClip>, SfxPlayer::kSoundCount> MakeSoundEffects() {
    std::array<std::shared_ptr<AudioClip>, SfxPlayer::kSoundCount> clips;
    const auto set = [&](Sound s, std::shared_ptr<AudioClip> clip) {
        clips[static_cast<size_t>(s)] = std::move(clip);
    };
    set(Sound::Tap, Tap());
    set(Sound::MoneyIn, MoneyIn());
    set(Sound::MoneyOut, MoneyOut());
    set(Sound::Refusal, Refusal());
    set(Sound::Plant, Plant());
    set(Sound::Harvest, Harvest());
    set(Sound::Ripe, Ripe());
    set(Sound::Purchase, Purchase());
    set(Sound::LevelUp, LevelUp());
    set(Sound::Saw, Saw());
    set(Sound::Repaired, Repaired());
    set(Sound::Reward, Reward());
    set(Sound::PageTurn, PageTurn());
    return clips;
}

}  // namespace farm
