#pragma once
// Workers without threads: jobs wait for the end of the frame (RunPending) or for someone to
// wait for them, and then run on the thread that asks. For hosts without threads (a browser
// page) and for tests that want every job in the frame's order.
#include <atomic>
#include <mutex>

#include "engine/job_queue.h"
#include "platform/workers.h"

namespace farm {

class InlineWorkers final : public Workers {
  public:
    InlineWorkers() = default;
    /// Runs what is still queued: nothing handed over is dropped.
    ~InlineWorkers() override;

    void Submit(Job& job) override;
    void Wait(Job& job) override;
    void RunPending() override;
    bool runsInline() const override { return true; }

  private:
    /// Runs the oldest queued job here; false when none was queued.
    bool RunOne();

    std::mutex mutex_;
    JobQueue queue_;
    std::atomic<bool> pending_{false};  // read without the lock by every frame's RunPending
};

}  // namespace farm
