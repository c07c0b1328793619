#pragma once
// The background music, made at start-up: no recorded audio lives in the repository.
#include <memory>

#include "platform/audio.h"

namespace farm {

/// The tune is nine phrases of sixteen half-second beats, each a variation of one of a few
/// phrases: 72 s before it repeats.
inline constexpr int kTunePhrases = 9;
inline constexpr int kTunePhraseBeats = 16;
inline constexpr double kMelodyAmplitude = 0.22;
inline constexpr double kBassAmplitude = 0.15;

/// A calm looping tune (mono, 22 050 Hz), the same every start.
std::shared_ptr<AudioClip> MakeFarmTune();

}  // namespace farm
