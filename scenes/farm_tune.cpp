#include "scenes/farm_tune.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "platform/math.h"

namespace farm {

namespace {

constexpr int kRate = 22050;
constexpr double kBeatSeconds = 0.5;
constexpr int kBeatFrames = static_cast<int>(kBeatSeconds * kRate);
// A pentatonic melody over two chords; 0 is a rest. Semitones above A3 (220 Hz).
constexpr int kMelody[] = {7, 9, 12, 9, 7, 4, 2, 0, 4, 7, 9, 7, 4, 2, 4, 0};
constexpr int kBass[] = {-12, -12, -5, -5, -7, -7, -12, -12};

double Frequency(int semitones) {
    return 220.0 * std::pow(2.0, semitones / 12.0);
}

/// Adds a soft plucked note to `out` from its first frame: quick attack, gentle decay over the
/// whole length, two harmonics. The sines and the decay are stepped by recurrences, one
/// multiply each per frame, so that the tune is made in well under a millisecond at start-up.
void AddPluck(std::span<float> out, double hz, double amplitude) {
    const double step = 2 * kPi * hz / kRate;
    const double attackFrames = 0.01 * kRate;
    const double decay = std::exp(-3.5 / static_cast<double>(out.size()));
    // sin(k·step·n) for the harmonics k = 1, 2, 3: s[n + 1] = 2 cos(k·step) s[n] - s[n - 1].
    double twiceCos[3], now[3], before[3];
    for (int k = 0; k < 3; ++k) {
        twiceCos[k] = 2 * std::cos((k + 1) * step);
        now[k] = 0;
        before[k] = -std::sin((k + 1) * step);
    }
    double envelope = amplitude;
    for (size_t i = 0; i < out.size(); ++i) {
        double attack = std::min(1.0, static_cast<double>(i) / attackFrames);
        out[i] += static_cast<float>(attack * envelope * (now[0] + 0.3 * now[1] + 0.1 * now[2]));
        envelope *= decay;
        for (int k = 0; k < 3; ++k) {
            double next = twiceCos[k] * now[k] - before[k];
            before[k] = now[k];
            now[k] = next;
        }
    }
}

}  // namespace

std::shared_ptr<AudioClip> MakeFarmTune() {
    constexpr int kBeats = static_cast<int>(std::size(kMelody));
    const int frames = kBeats * kBeatFrames;
    auto clip = AudioClip::Create("FarmTune", frames, 1, kRate);
    if (!clip) return nullptr;
    std::span<float> data = clip->data();
    for (int beat = 0; beat < kBeats; ++beat)
        if (kMelody[beat] != 0)
            AddPluck(data.subspan(static_cast<size_t>(beat) * kBeatFrames, kBeatFrames),
                     Frequency(kMelody[beat]), 0.22);
    for (int bar = 0; bar < kBeats / 2; ++bar)
        AddPluck(data.subspan(static_cast<size_t>(bar) * 2 * kBeatFrames, 2 * kBeatFrames),
                 Frequency(kBass[bar]), 0.15);
    return clip;
}

}  // namespace farm
