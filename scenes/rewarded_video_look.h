#pragma once
// The desktop rewarded video in the game's look: a dark backdrop that takes every tap, the title
// shrunk to one line, the seconds left in large figures, a bar and a close button.
#include "platform/engine.h"

namespace farm {

/// Keeps the video's look in the registry (RewardedVideoLook), for the ad SDK to build.
void InstallRewardedVideoLook(Engine& engine);

}  // namespace farm
