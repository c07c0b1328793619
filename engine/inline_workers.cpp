#include "engine/inline_workers.h"

namespace farm {

InlineWorkers::~InlineWorkers() {
    RunPending();
}

void InlineWorkers::Submit(Job& job) {
    std::lock_guard lock(mutex_);
    queue_.Push(job);
    pending_.store(!queue_.empty(), std::memory_order_release);
}

void InlineWorkers::Wait(Job& job) {
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (!JobQueue::Busy(job)) return;
        }
        // The jobs run in the order they came; one that waits for itself from its own run
        // finds nothing left to run and returns.
        if (!RunOne()) return;
    }
}

void InlineWorkers::RunPending() {
    if (!pending_.load(std::memory_order_acquire)) return;
    while (RunOne()) {
    }
}

bool InlineWorkers::RunOne() {
    Job* job = nullptr;
    {
        std::lock_guard lock(mutex_);
        job = queue_.Pop();
        pending_.store(!queue_.empty(), std::memory_order_release);
    }
    if (!job) return false;
    JobQueue::Run(*job);
    std::lock_guard lock(mutex_);
    queue_.Finish(*job);
    pending_.store(!queue_.empty(), std::memory_order_release);
    return true;
}

}  // namespace farm
