#include "scenes/farm_tune.h"

#include <span>
#include <vector>

#include "scenes/synth.h"

namespace farm {

namespace {

using synth::kRate;

constexpr double kBeatSeconds = 0.5;
constexpr int kBeatFrames = static_cast<int>(kBeatSeconds * kRate);
constexpr int kRest = -99;
constexpr int R = kRest;

/// Sixteen beats of melody and eight two-beat bass notes, in semitones above A3 (A major
/// pentatonic over I, IV, V and vi).
struct Phrase {
    int melody[kTunePhraseBeats];
    int bass[kTunePhraseBeats / 2];
};

constexpr Phrase kHome{{7, 9, 12, 9, 7, 4, 2, R, 4, 7, 9, 7, 4, 2, 4, R},
                       {-12, -12, -5, -5, -7, -7, -12, -12}};
constexpr Phrase kRise{{12, 14, 16, 14, 12, 9, 7, R, 9, 12, 9, 7, 4, 7, 9, R},
                       {-7, -7, -12, -12, -15, -15, -5, -5}};
constexpr Phrase kValley{{4, R, 7, 9, 7, R, 4, 2, 0, 2, 4, 7, 4, 2, 0, R},
                         {-15, -15, -7, -7, -12, -12, -5, -5}};
constexpr Phrase kPeak{{16, 14, 12, R, 14, 12, 9, R, 12, 9, 7, 9, 7, 4, 2, R},
                       {-7, -7, -5, -5, -15, -15, -5, -5}};
constexpr Phrase kHomeEnd{{7, 9, 12, 9, 7, 4, 2, R, 4, 7, 4, 2, 0, R, R, R},
                          {-12, -12, -5, -5, -7, -5, -12, -12}};

/// How a phrase is played this time round.
enum Variation : unsigned {
    kPlain = 0,
    kEcho = 1,     ///< the melody an octave up, softly, half a beat late
    kWalking = 2,  ///< the bass on every beat, root and fifth in turn
    kHarmony = 4,  ///< a line a fourth below the melody
};

struct Section {
    const Phrase* phrase;
    unsigned variation;
};

// Nine phrases of eight seconds: 72 s before the tune comes round again.
constexpr Section kForm[] = {
    {&kHome, kPlain},     {&kHome, kEcho},    {&kRise, kPlain},
    {&kValley, kWalking}, {&kHome, kHarmony}, {&kRise, kEcho | kWalking},
    {&kPeak, kHarmony},   {&kValley, kEcho},  {&kHomeEnd, kWalking},
};
static_assert(std::size(kForm) == kTunePhrases);

/// Each distinct note (a pitch and a length) is synthesised once and added, scaled, wherever it
/// sounds: the tune repeats its notes many times, and a scaled add costs a fraction of a pluck.
class Notes {
  public:
    void Add(std::span<float> out, int semitones, double amplitude) {
        const std::vector<float>& wave = Wave(semitones, out.size());
        const float gain = static_cast<float>(amplitude);
        for (size_t i = 0; i < out.size(); ++i) out[i] += gain * wave[i];
    }

  private:
    struct Note {
        int semitones;
        std::vector<float> wave;
    };
    const std::vector<float>& Wave(int semitones, size_t frames) {
        for (const Note& n : notes_)
            if (n.semitones == semitones && n.wave.size() == frames) return n.wave;
        Note& n = notes_.emplace_back(Note{semitones, std::vector<float>(frames)});
        synth::AddPluck(n.wave, {.hz = synth::Hz(semitones), .amplitude = 1});
        return n.wave;
    }
    std::vector<Note> notes_;
};

void AddSection(Notes& notes, std::span<float> out, const Section& s) {
    const Phrase& p = *s.phrase;
    const auto beat = [&](int b, int beats) {
        return out.subspan(static_cast<size_t>(b) * kBeatFrames,
                           static_cast<size_t>(beats) * kBeatFrames);
    };
    for (int b = 0; b < kTunePhraseBeats; ++b) {
        const int note = p.melody[b];
        if (note == kRest) continue;
        notes.Add(beat(b, 1), note, kMelodyAmplitude);
        if (s.variation & kHarmony) notes.Add(beat(b, 1), note - 5, 0.09);
        // The echo of the last beat would run past the phrase: it is left out.
        if ((s.variation & kEcho) && b + 1 < kTunePhraseBeats)
            notes.Add(beat(b, 1).subspan(kBeatFrames / 2, kBeatFrames / 2), note + 12, 0.06);
    }
    for (int bar = 0; bar < kTunePhraseBeats / 2; ++bar) {
        const int root = p.bass[bar];
        if (s.variation & kWalking) {
            notes.Add(beat(2 * bar, 1), root, kBassAmplitude);
            notes.Add(beat(2 * bar + 1, 1), root + 7, kBassAmplitude * 0.8);
        } else {
            notes.Add(beat(2 * bar, 2), root, kBassAmplitude);
        }
    }
}

}  // namespace

std::shared_ptr<AudioClip> MakeFarmTune() {
    const int phraseFrames = kTunePhraseBeats * kBeatFrames;
    auto clip = AudioClip::Create("FarmTune", kTunePhrases * phraseFrames, 1, kRate);
    if (!clip) return nullptr;
    std::span<float> data = clip->data();
    Notes notes;
    for (int i = 0; i < kTunePhrases; ++i)
        AddSection(notes, data.subspan(static_cast<size_t>(i) * phraseFrames, phraseFrames),
                   kForm[i]);
    return clip;
}

}  // namespace farm
