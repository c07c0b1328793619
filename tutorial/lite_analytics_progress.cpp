/*
 * Turns each tutorial event into a Report and passes it to Submit, which sends, holds or drops it
 * according to the facade's state. Both Submit and the per-frame Deliver flush the held list
 * through the same path, so a waiting report leaves even if no new event follows.
 */
#include "tutorial/lite_analytics_progress.h"

#include <utility>

#include "platform/engine.h"
#include "services/lite_analytics.h"
#include "services/service_task.h"
#include "services/services_bootstrap.h"

namespace farm {

void LiteAnalyticsProgress::TutorialStarted() {
    Submit({Kind::Started});
}

void LiteAnalyticsProgress::TutorialCompleted() {
    Submit({Kind::Completed});
}

void LiteAnalyticsProgress::TutorialStageReached(int stage) {
    Submit({Kind::Stage, stage});
}

// The arguments are reordered to match Report's fields: `order` travels in `number`, which a stage
// report uses for its stage.
void LiteAnalyticsProgress::ReachCheckpoint(const std::string& checkpointId, int order,
                                            const std::string& group) {
    Submit({Kind::Checkpoint, order, checkpointId, group});
}

void LiteAnalyticsProgress::Deliver() {
    if (held_.empty()) return;
    if (LiteAnalytics* facade = ReadyFacade()) {
        // Sent in a copy: a report may reach back into the tutorial.
        std::vector<Report> due = std::move(held_);
        // A moved-from vector has unspecified contents, so it is cleared explicitly. A report made
        // during the loop then finds nothing held and is sent at once, ahead of those still in
        // `due`.
        held_.clear();
        for (const Report& report : due) Send(*facade, report);
    } else if (!MayBecomeReady()) {
        engine_.log().Info("UniversalTutorial2D: analytics never became ready; " +
                           std::to_string(held_.size()) + " tutorial report(s) dropped.");
        held_.clear();
    }
}

LiteAnalytics* LiteAnalyticsProgress::ReadyFacade() {
    LiteAnalytics* facade = LiteAnalytics::I(engine_);
    return facade && facade->ready() ? facade : nullptr;
}

bool LiteAnalyticsProgress::MayBecomeReady() const {
    const LiteAnalytics* facade = LiteAnalytics::I(engine_);
    // Settles two cases in one line: no facade gives false, a ready one gives true.
    if (!facade || facade->ready()) return facade != nullptr;
    // The facade turns ready as the start-up completes; completed and still not ready means it
    // failed (or found no SDK) and stays inert for the run.
    const std::shared_ptr<ServiceTask> task = ServicesBootstrap::InitTask(engine_);
    // A missing task counts as a start-up that has not begun, so reports are still held.
    return !task || !task->IsCompleted();
}

void LiteAnalyticsProgress::Send(LiteAnalytics& facade, const Report& report) const {
    switch (report.kind) {
        case Kind::Started:
            facade.TutorialStarted();
            break;
        case Kind::Completed:
            facade.TutorialCompleted();
            break;
        case Kind::Stage:
            facade.TutorialStageReached(report.number);
            break;
        case Kind::Checkpoint:
            facade.ReachCheckpoint(report.id, report.number, report.group);
            break;
    }
}

void LiteAnalyticsProgress::Submit(Report report) {
    // Older reports must leave first, or the new one would overtake them.
    Deliver();
    if (LiteAnalytics* facade = ReadyFacade()) {
        Send(*facade, report);
        return;
    }
    if (!MayBecomeReady()) return;
    // With 64 held, the 65th is discarded and the earlier ones stay. The flag limits the warning
    // to one per object.
    if (held_.size() >= kMaxHeld) {
        if (!warnedFull_)
            engine_.log().Warning("UniversalTutorial2D: analytics not ready after " +
                                  std::to_string(kMaxHeld) +
                                  " tutorial reports; later ones are dropped.");
        warnedFull_ = true;
        return;
    }
    held_.push_back(std::move(report));
}

}  // namespace farm
