#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace farm {

/// A WAV file read as mono 16-bit samples; `channels` is what the file held (mixed by averaging).
struct WavData {
    int sampleRate = 0;
    int channels = 0;
    std::vector<int16_t> mono;
};

/// Highest sample rate and channel count a WAV file may declare.
inline constexpr int MaxWavSampleRate = 384000;
inline constexpr int MaxWavChannels = 8;
/// Larger files are refused before reading; ten minutes of 8-channel 32-bit audio at 48 kHz fit.
inline constexpr uint64_t MaxWavFileBytes = uint64_t{1} << 30;

/// Reads RIFF/WAVE PCM (8, 16, 24 or 32 bits) or 32-bit float, any order of chunks, unknown ones
/// skipped. False with a one-line `error` on anything malformed or unsupported.
bool ParseWav(std::span<const uint8_t> bytes, WavData& out, std::string& error);
bool ReadWavFile(const std::string& path, WavData& out, std::string& error);

/// The mono samples as floats -1..1 (each sample / 32768).
std::vector<float> MonoFloats(const WavData& wav);

/// A 16-bit mono PCM WAV file; empty when the samples do not fit a WAV file (4 GiB).
std::vector<uint8_t> BuildWav16Mono(int sampleRate, std::span<const int16_t> samples);
/// Writes BuildWav16Mono's file atomically.
bool WriteWav16MonoFile(const std::string& path, int sampleRate, std::span<const int16_t> samples,
                        std::string& error);

}  // namespace farm
