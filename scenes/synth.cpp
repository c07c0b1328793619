/*
 * Mixes simple voices into float buffers and evens out the result. The Add functions add to what
 * the span already holds, so voices can be layered, and stretch their envelope over the whole
 * span, so the slice passed in sets a note's length. Nothing limits the sum on the way; Normalise
 * scales it afterwards.
 */
#include "scenes/synth.h"

#include <algorithm>
#include <cmath>

#include "platform/math.h"

namespace farm::synth {

namespace {

/// A linear rise over the first tenth and a linear fall over the rest: cheap and click-free.
double RiseFall(size_t i, size_t n) {
    const double t = static_cast<double>(i) / static_cast<double>(n);
    // Both branches give 1 at t = 0.1, so the envelope has no jump at its peak.
    return t < 0.1 ? t / 0.1 : (1 - t) / 0.9;
}

}  // namespace

double Hz(double semitones) {
    return 220.0 * std::pow(2.0, semitones / 12.0);
}

int Frames(double seconds) {
    return static_cast<int>(std::lround(seconds * kRate));
}

void AddPluck(std::span<float> out, const Pluck& note) {
    if (out.empty()) return;
    const double step = 2 * kPi * note.hz / kRate;
    const double attackFrames = std::max(1.0, note.attackSeconds * kRate);
    // Multiplied in once per frame, this brings the envelope down by exp(-note.decay) over the
    // span, whatever its length.
    const double decay = std::exp(-note.decay / static_cast<double>(out.size()));
    // sin(k·step·n) for the harmonics k = 1, 2, 3: s[n + 1] = 2 cos(k·step) s[n] - s[n - 1].
    double twiceCos[3], now[3], before[3];
    for (int k = 0; k < 3; ++k) {
        twiceCos[k] = 2 * std::cos((k + 1) * step);
        now[k] = 0;
        // The recurrence needs two past values: sin(0) = 0 and, one frame earlier, sin(-k·step).
        before[k] = -std::sin((k + 1) * step);
    }
    const double* w = note.harmonics;
    double envelope = note.amplitude;
    for (size_t i = 0; i < out.size(); ++i) {
        double attack = std::min(1.0, static_cast<double>(i) / attackFrames);
        out[i] +=
            static_cast<float>(attack * envelope * (w[0] * now[0] + w[1] * now[1] + w[2] * now[2]));
        envelope *= decay;
        for (int k = 0; k < 3; ++k) {
            double next = twiceCos[k] * now[k] - before[k];
            before[k] = now[k];
            now[k] = next;
        }
    }
}

void AddGlide(std::span<float> out, double fromHz, double toHz, double amplitude) {
    if (out.empty()) return;
    // The phase steps by a factor each frame: a glide even in pitch, with no recomputed sine.
    const double ratio = std::pow(toHz / fromHz, 1.0 / static_cast<double>(out.size()));
    double step = 2 * kPi * fromHz / kRate;
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        out[i] += static_cast<float>(amplitude * RiseFall(i, out.size()) * std::sin(phase));
        phase += step;
        step *= ratio;
    }
}

void AddNoise(std::span<float> out, double amplitude, double brightness, uint32_t seed) {
    // Forces an odd state, so a seed of 0 works too; seeds 2 and 3 give the same burst.
    uint32_t state = seed | 1u;
    double low = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        state = state * 1664525u + 1013904223u;  // the classic LCG: the same burst every start
        // The top 24 bits, scaled to -1 up to just under 1; an LCG's low bits are its least
        // random.
        const double white = static_cast<double>(state >> 8) / double(1u << 23) - 1.0;
        low += brightness * (white - low);
        out[i] += static_cast<float>(amplitude * RiseFall(i, out.size()) * low);
    }
}

void FadeEnds(std::span<float> out, double seconds) {
    // Half the buffer at most, so the two fades never overlap; an empty buffer gives n = 0.
    const size_t n = std::min(out.size() / 2, static_cast<size_t>(std::max(1, Frames(seconds))));
    for (size_t i = 0; i < n; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(n);
        out[i] *= g;
        out[out.size() - 1 - i] *= g;
    }
}

void Normalise(std::span<float> out, float peak) {
    float most = 0;
    for (float v : out) most = std::max(most, std::fabs(v));
    // Silence would otherwise divide by zero.
    if (most <= 0) return;
    const float gain = peak / most;
    for (float& v : out) v *= gain;
}

}  // namespace farm::synth
