#pragma once
// The game's sound effects, made at start-up like the music: no recorded audio in the repository.
#include <array>
#include <memory>

#include "effects/sfx_player.h"
#include "platform/audio.h"

namespace farm {

/// Largest magnitude of every effect: under the music's notes and the animals' voices together.
inline constexpr float kSoundEffectPeak = 0.35f;

/// One short mono clip per effect, by the effect's number, the same every start.
std::array<std::shared_ptr<AudioClip>, SfxPlayer::kSoundCount> MakeSoundEffects();

}  // namespace farm
