#pragma once
// The analytics calls of the animal shop, in one place: the checkpoints and milestones it reports
// go to the analytics facade of the running game.
#include <string_view>

#include "platform/game_object.h"

namespace farm::shop_analytics {

/// True when an analytics facade is there to receive the calls below.
bool Available(Engine& engine);
void ReachCheckpoint(Engine& engine, std::string_view checkpointId, int order,
                     std::string_view group);
void TrackFirstAdReward(Engine& engine);
void TrackFirstAnimalPurchase(Engine& engine);
void TrackAnimalOwnedCount(Engine& engine, int count);

}  // namespace farm::shop_analytics
