#pragma once
// Sample arithmetic of the voice recorder: the level of a meter window, mixing to mono and the
// float <-> 16-bit conversions of the voice file.
#include <cstdint>
#include <span>
#include <vector>

namespace farm {

/// Lowest level the meter shows, in dB; also what silence reads as.
inline constexpr float kSilenceDb = -80;

/// RMS of `frames` interleaved frames of `channels` channels, each frame counted by the channel of
/// largest magnitude (the first on ties).
float PeakChannelRms(std::span<const float> interleaved, int channels, int frames);

/// 20·log10(rms) clamped to -80..0; -80 for rms at or below 1e-7.
float RmsToDb(float rms);

/// Averages the channels of each frame into `out` (resized to `frames`); mono is copied as is.
void MixToMono(std::span<const float> interleaved, int channels, int frames,
               std::vector<float>& out);

/// Clamp to -1..1, times 32767 (exactly), nearest integer with halves to even.
int16_t FloatToPcm16(float value);

/// value / 32768, the loader's scale; the writer's is 32767, so a round trip is not exact.
inline float Pcm16ToFloat(int16_t value) {
    return static_cast<float>(value) * (1.0f / 32768.0f);
}

}  // namespace farm
