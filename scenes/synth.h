#pragma once
// The few instruments the game's music and sound effects are made of, written straight into
// float buffers at start-up. Every voice is stepped by recurrences (a multiply or two per frame),
// so that a minute of music costs a few milliseconds.
#include <cstdint>
#include <span>

namespace farm::synth {

inline constexpr int kRate = 22050;

/// The frequency `semitones` above A3 (220 Hz).
double Hz(double semitones);

/// Frames in `seconds` at kRate.
int Frames(double seconds);

struct Pluck {
    double hz = 440;
    double amplitude = 0.2;
    double attackSeconds = 0.01;
    /// Natural-log units the envelope falls over the note's whole length.
    double decay = 3.5;
    /// Weights of the 1st, 2nd and 3rd harmonics.
    double harmonics[3] = {1, 0.3, 0.1};
};

/// Adds a plucked note over the whole of `out`: a linear attack, then an exponential decay.
void AddPluck(std::span<float> out, const Pluck& note);

/// Adds a sine gliding from `fromHz` to `toHz` (exponentially) under a rise-and-fall envelope.
void AddGlide(std::span<float> out, double fromHz, double toHz, double amplitude);

/// Adds soft filtered noise under a rise-and-fall envelope: `brightness` 0..1 is the one-pole
/// low-pass coefficient (higher is brighter); `seed` makes every burst the same every start.
void AddNoise(std::span<float> out, double amplitude, double brightness, uint32_t seed);

/// Fades the first and last `seconds` of `out` linearly, so that no clip starts or ends on a step.
void FadeEnds(std::span<float> out, double seconds);

/// Scales `out` so that its largest magnitude is `peak` (nothing for silence).
void Normalise(std::span<float> out, float peak);

}  // namespace farm::synth
