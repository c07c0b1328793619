#pragma once
// A report of stored progress made once the analytics facade can take it. The facade drops what
// comes before its start-up has finished, and components that wake with the scene come before
// it: without waiting, their catch-up report would never be sent.
//
//   Awake:  catchUp_.Request(); catchUp_.Poll(engine(), [this] { SyncAnalytics(); });
//   Update: catchUp_.Poll(engine(), [this] { SyncAnalytics(); });
#include "platform/game_object.h"
#include "services/lite_analytics.h"
#include "services/service_task.h"
#include "services/services_bootstrap.h"

namespace farm {

class AnalyticsCatchUp {
  public:
    /// Asks for one report.
    void Request() { pending_ = true; }
    /// Makes the asked-for report when the facade is ready; forgets it when there is no facade
    /// or the start-up has failed (the facade then stays inert for the run).
    template <class Report>
    void Poll(Engine& engine, Report&& report) {
        if (!pending_) return;
        LiteAnalytics* facade = LiteAnalytics::I(engine);
        if (facade && facade->ready()) {
            pending_ = false;
            report();
            return;
        }
        if (!facade) {
            pending_ = false;
            return;
        }
        const std::shared_ptr<ServiceTask> task = ServicesBootstrap::InitTask(engine);
        if (task && task->IsFaulted()) pending_ = false;
    }
    bool pending() const { return pending_; }

  private:
    bool pending_ = false;
};

}  // namespace farm
