/*
 * Forwards the shop's events to the LiteAnalytics instance, which is looked up from the engine on
 * each call, so nothing is cached here. When the lookup gives null the event is dropped silently;
 * a caller that needs to know can ask Available first.
 */
#include "animals/shop_analytics.h"

#include <string>

#include "platform/engine.h"
#include "services/lite_analytics.h"

namespace farm::shop_analytics {

bool Available(Engine& engine) {
    return LiteAnalytics::I(engine) != nullptr;
}

void ReachCheckpoint(Engine& engine, std::string_view checkpointId, int order,
                     std::string_view group) {
    // The views are copied into strings here, so they need to stay valid only during this call.
    if (LiteAnalytics* analytics = LiteAnalytics::I(engine))
        analytics->ReachCheckpoint(std::string(checkpointId), order, std::string(group));
}

void TrackFirstAdReward(Engine& engine) {
    if (LiteAnalytics* analytics = LiteAnalytics::I(engine)) analytics->TrackFirstAdReward();
}

void TrackFirstAnimalPurchase(Engine& engine) {
    if (LiteAnalytics* analytics = LiteAnalytics::I(engine)) analytics->TrackFirstAnimalPurchase();
}

void TrackAnimalOwnedCount(Engine& engine, int count) {
    if (LiteAnalytics* analytics = LiteAnalytics::I(engine))
        analytics->TrackAnimalOwnedCount(count);
}

}  // namespace farm::shop_analytics
