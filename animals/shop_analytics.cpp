#include "animals/shop_analytics.h"

namespace farm::shop_analytics {

// The game has no analytics facade yet: without one the shop's calls are dropped, as they are
// whenever the facade is missing from a scene.
bool Available(Engine& /*engine*/) {
    return false;
}

void ReachCheckpoint(Engine& /*engine*/, std::string_view /*checkpointId*/, int /*order*/,
                     std::string_view /*group*/) {}
void TrackFirstAdReward(Engine& /*engine*/) {}
void TrackFirstAnimalPurchase(Engine& /*engine*/) {}
void TrackAnimalOwnedCount(Engine& /*engine*/, int /*count*/) {}

}  // namespace farm::shop_analytics
