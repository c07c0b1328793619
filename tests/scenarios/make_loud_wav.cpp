// Writes the microphone input of the growth boost scenario: a steady shout, loud enough to hold
// the level meter at its top for as long as it lasts.
#include <cmath>
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "engine/wav_file.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_loud_wav OUT.wav\n";
        return 2;
    }
    constexpr int kRate = 16000;
    constexpr double kSeconds = 14.0;
    // A 300 Hz tone at 0.8 of full scale: an RMS of about 0.57 (-5 dB), above the -8 dB that
    // fills the meter.
    constexpr double kAmplitude = 0.8;
    std::vector<int16_t> samples(static_cast<size_t>(kRate * kSeconds));
    for (size_t i = 0; i < samples.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        samples[i] =
            static_cast<int16_t>(std::lround(kAmplitude * std::sin(2 * M_PI * 300 * t) * 32767));
    }
    std::string error;
    if (!farm::WriteWav16MonoFile(argv[1], kRate, samples, error)) {
        std::cerr << "make_loud_wav: " << error << "\n";
        return 1;
    }
    return 0;
}
