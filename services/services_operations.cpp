/*
 * Fills one Operations table with bindings from a name to a member function of the analytics,
 * crash, ad and push classes. RegisterServicesOperations passes the same table through one helper
 * per class. The strings repeat the method names but are independent of them: renaming a method in
 * C++ leaves the string alone, and changing a string breaks the scenes or scripts that use it.
 */
#include "services/services_operations.h"

#include "services/ad_mediator.h"
#include "services/crash_reporter.h"
#include "services/lite_analytics.h"
#include "services/push_notifications.h"

namespace farm {

namespace {

void RegisterAnalyticsOperations(Operations& ops) {
    using A = LiteAnalytics;
    ops.Bind("ReachCheckpoint", &A::ReachCheckpoint);
    ops.Bind("TutorialStarted", &A::TutorialStarted);
    ops.Bind("TutorialStageReached", &A::TutorialStageReached);
    ops.Bind("TutorialCompleted", &A::TutorialCompleted);
    ops.Bind("TrackAnimalOwnedCount", &A::TrackAnimalOwnedCount);
    ops.Bind("TrackBarnLevel", &A::TrackBarnLevel);
    ops.Bind("TrackTractorPhase", &A::TrackTractorPhase);
    ops.Bind("TrackFirstWheatPlant", &A::TrackFirstWheatPlant);
    ops.Bind("TrackFirstWheatHarvest", &A::TrackFirstWheatHarvest);
    ops.Bind("TrackFirstWheatSell", &A::TrackFirstWheatSell);
    ops.Bind("TrackFirstTraderBuy", &A::TrackFirstTraderBuy);
    ops.Bind("TrackFirstAnimalPurchase", &A::TrackFirstAnimalPurchase);
    ops.Bind("TrackFirstAdReward", &A::TrackFirstAdReward);
    ops.Bind("TrackSceneOpen", &A::TrackSceneOpen);
    ops.Bind("SetUserId", &A::SetUserId);
    ops.Bind("TrackPanelOpen", &A::TrackPanelOpen);
}

void RegisterAdOperations(Operations& ops) {
    using M = AdMediator;
    // The cast picks the ShowReward that takes no arguments and returns nothing, since a bare
    // member pointer cannot choose between overloads.
    ops.Bind("ShowReward", static_cast<void (M::*)()>(&M::ShowReward));
    ops.Bind("LoadBanner", &M::LoadBanner);
}

void RegisterCrashOperations(Operations& ops) {
    using C = CrashReporter;
    ops.Bind("Breadcrumb", &C::Breadcrumb);
    ops.Bind("TestFatal", &C::TestFatal);
}

void RegisterPushOperations(Operations& ops) {
    ops.Bind("Toggle", &PushNotifications::Toggle);
}

}  // namespace

void RegisterServicesOperations(Operations& ops) {
    RegisterPushOperations(ops);
    RegisterAnalyticsOperations(ops);
    RegisterCrashOperations(ops);
    RegisterAdOperations(ops);
}

}  // namespace farm
