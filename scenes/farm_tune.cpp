#include "scenes/farm_tune.h"

#include <cmath>

#include "platform/math.h"

namespace farm {

namespace {

constexpr int kRate = 22050;
constexpr double kBeatSeconds = 0.5;
// A pentatonic melody over two chords; 0 is a rest. Semitones above A3 (220 Hz).
constexpr int kMelody[] = {7, 9, 12, 9, 7, 4, 2, 0, 4, 7, 9, 7, 4, 2, 4, 0};
constexpr int kBass[] = {-12, -12, -5, -5, -7, -7, -12, -12};

double Frequency(int semitones) {
    return 220.0 * std::pow(2.0, semitones / 12.0);
}

// A soft plucked note: quick attack, gentle decay, two harmonics.
double Pluck(double t, double hz, double length) {
    if (t < 0 || t >= length) return 0;
    double envelope = std::min(1.0, t / 0.01) * std::exp(-3.5 * t / length);
    double phase = 2 * kPi * hz * t;
    return envelope * (std::sin(phase) + 0.3 * std::sin(2 * phase) + 0.1 * std::sin(3 * phase));
}

}  // namespace

std::shared_ptr<AudioClip> MakeFarmTune() {
    constexpr int kBeats = static_cast<int>(std::size(kMelody));
    const int frames = static_cast<int>(kBeats * kBeatSeconds * kRate);
    auto clip = AudioClip::Create("FarmTune", frames, 1, kRate);
    if (!clip) return nullptr;
    auto data = clip->data();
    for (int i = 0; i < frames; ++i) {
        double t = static_cast<double>(i) / kRate;
        int beat = static_cast<int>(t / kBeatSeconds);
        double inBeat = t - beat * kBeatSeconds;
        double v = 0;
        if (kMelody[beat] != 0) v += 0.22 * Pluck(inBeat, Frequency(kMelody[beat]), kBeatSeconds);
        int bar = beat / 2;
        double inBar = t - bar * 2 * kBeatSeconds;
        v += 0.15 * Pluck(inBar, Frequency(kBass[bar]), 2 * kBeatSeconds);
        data[static_cast<size_t>(i)] = static_cast<float>(v);
    }
    return clip;
}

}  // namespace farm
