#pragma once
// The background music, made at start-up: no recorded audio lives in the repository.
#include <memory>

#include "platform/audio.h"

namespace farm {

/// A calm looping tune of a few bars (mono, 22 050 Hz), the same every start.
std::shared_ptr<AudioClip> MakeFarmTune();

}  // namespace farm
