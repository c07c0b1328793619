// The tractor's progress reports: checkpoints for purchases, branches, phases and quarters of a
// phase. The facade reports each checkpoint once per install, so re-reporting is harmless.
#include <array>
#include <string>

#include "farm/tractor_upgrade_system.h"
#include "platform/engine.h"
#include "services/lite_analytics.h"

namespace farm {

namespace {

constexpr const char* kGroup = "progress";
// Indexed by branch type, in the order of UpgradeOfType; the same index is added to 320 for the
// checkpoint number.
constexpr std::array<const char*, 4> kBranchNames = {"motor", "tires", "gasoline", "radiator"};

}  // namespace

// Runs at the end of BuyUpgrade, when tractorLevel already holds the new phase and the branch
// levels may be back at 0.
void TractorUpgradeSystem::TrackAnalyticsAfterUpgrade(int typeIndex, int previousTractorLevel,
                                                      bool phaseAdvanced) {
    if (!trackAnalytics) return;
    LiteAnalytics* analytics = LiteAnalytics::I(engine());
    if (!analytics) return;
    analytics->ReachCheckpoint("tractor_upgrade_first", 310, kGroup);
    if (trackBranchFirstPurchaseAnalytics) TrackBranchAnalytics(typeIndex);
    if (phaseAdvanced) {
        if (IsFinalTractorLevel()) {
            analytics->ReachCheckpoint("tractor_final", 399, kGroup);
        } else if (previousTractorLevel < tractorLevel) {
            analytics->TrackTractorPhase(tractorLevel);
            // Going from phase 1 to 2 reports "tractor_phase_2" with number 342.
            analytics->ReachCheckpoint("tractor_phase_" + std::to_string(tractorLevel),
                                       tractorLevel + 340, kGroup);
        }
    }
    TrackCommonTractorAnalytics();
}

void TractorUpgradeSystem::TrackCommonTractorAnalytics() {
    if (!trackAnalytics) return;
    LiteAnalytics* analytics = LiteAnalytics::I(engine());
    if (!analytics) return;
    if (GetTotalPurchasesAcrossAllBranches() > 0)
        analytics->ReachCheckpoint("tractor_upgrade_first", 310, kGroup);
    // Walks every phase reached, so a save loaded at level 4 also reports 2 and 3. The visual
    // level is capped at the last phase, so the final state adds no extra one.
    for (int p = 2; p <= GetCurrentVisualTractorLevel(); ++p) {
        analytics->TrackTractorPhase(p);
        analytics->ReachCheckpoint("tractor_phase_" + std::to_string(p), p + 340, kGroup);
    }
    if (IsFinalTractorLevel()) {
        analytics->ReachCheckpoint("tractor_final", 399, kGroup);
        return;
    }
    const int need = GetNeedProgressForTractorLevel(tractorLevel);
    if (!trackPhaseProgressAnalytics || need <= 0) return;
    // The tests are independent, so a jump also reports the lower quarters: level 2 needs 8, and
    // progress 4 gives 0.5, reporting "tractor_p2_25" as 362 and "tractor_p2_50" as 372.
    const float x = static_cast<float>(tractorProgress) / static_cast<float>(need);
    const std::string phase = "tractor_p" + std::to_string(tractorLevel) + "_";
    if (x >= 0.25f) analytics->ReachCheckpoint(phase + "25", tractorLevel + 360, kGroup);
    if (x >= 0.5f) analytics->ReachCheckpoint(phase + "50", tractorLevel + 370, kGroup);
    if (x >= 0.75f) analytics->ReachCheckpoint(phase + "75", tractorLevel + 380, kGroup);
}

void TractorUpgradeSystem::TrackBranchAnalytics(int typeIndex) {
    if (!trackAnalytics || typeIndex < 0 || typeIndex >= GetUpgradeCount()) return;
    LiteAnalytics* analytics = LiteAnalytics::I(engine());
    // The total includes finished phases, so a branch that was reset to 0 by a phase change still
    // counts as bought.
    if (!analytics || GetTotalPurchasesForUpgrade(UpgradeOfType(typeIndex)) <= 0) return;
    analytics->ReachCheckpoint(
        std::string("tractor_") + kBranchNames[static_cast<size_t>(typeIndex)] + "_first",
        320 + typeIndex, kGroup);
}

// Rebuilds the reports from state alone, without a purchase; the analytics poll in Awake and
// Update calls it.
void TractorUpgradeSystem::SyncAnalyticsFromCurrentState() {
    TrackCommonTractorAnalytics();
    if (trackBranchFirstPurchaseAnalytics)
        for (int t = 0; t < GetUpgradeCount(); ++t) TrackBranchAnalytics(t);
}

}  // namespace farm
