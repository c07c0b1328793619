// Writes the microphone input of the voice scenarios: a few seconds of a voice-like signal.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "engine/wav_file.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_voice_wav OUT.wav\n";
        return 2;
    }
    constexpr int kRate = 16000;
    constexpr double kSeconds = 4.0;
    std::vector<int16_t> samples(static_cast<size_t>(kRate * kSeconds));
    uint32_t noise = 12345;
    for (size_t i = 0; i < samples.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // A vowel-like tone whose loudness swells four times a second, with a little noise.
        double envelope = 0.5 + 0.5 * std::sin(2 * M_PI * 4 * t);
        double v =
            envelope * (0.45 * std::sin(2 * M_PI * 220 * t) + 0.2 * std::sin(2 * M_PI * 660 * t));
        noise = noise * 1664525u + 1013904223u;
        v += 0.02 * (static_cast<double>(noise >> 8) / (1 << 24) - 0.5);
        samples[i] = static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767));
    }
    std::string error;
    if (!farm::WriteWav16MonoFile(argv[1], kRate, samples, error)) {
        std::cerr << "make_voice_wav: " << error << "\n";
        return 1;
    }
    return 0;
}
