// Writes a steady tone as microphone input for the scenarios that need a known loudness: the
// growth boost (a shout that holds the meter at its top) and the trader's tiers.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "engine/wav_file.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: make_tone_wav OUT.wav AMPLITUDE SECONDS\n";
        return 2;
    }
    // A 300 Hz sine: its RMS is the amplitude / sqrt(2).
    const double amplitude = std::atof(argv[2]);
    const double seconds = std::atof(argv[3]);
    if (!(amplitude > 0 && amplitude <= 1) || !(seconds > 0 && seconds <= 60)) {
        std::cerr << "make_tone_wav: amplitude 0..1 and 0..60 seconds\n";
        return 2;
    }
    constexpr int kRate = 16000;
    std::vector<int16_t> samples(static_cast<size_t>(kRate * seconds));
    for (size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        samples[i] =
            static_cast<int16_t>(std::lround(amplitude * std::sin(2 * M_PI * 300 * t) * 32767));
    }
    std::string error;
    if (!farm::WriteWav16MonoFile(argv[1], kRate, samples, error)) {
        std::cerr << "make_tone_wav: " << error << "\n";
        return 1;
    }
    return 0;
}
