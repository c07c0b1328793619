#pragma once
// The list of submitted jobs that both kinds of Workers keep, under their own lock.
#include <cstddef>

#include "platform/workers.h"

namespace farm {

class JobQueue {
  public:
    /// Queues `job` unless it is queued already; a running job is marked to run again.
    void Push(Job& job) {
        if (job.queued_) return;
        if (job.running_) {
            job.again_ = true;
            return;
        }
        job.queued_ = true;
        job.next_ = nullptr;
        (tail_ ? tail_->next_ : head_) = &job;
        tail_ = &job;
        ++size_;
    }
    /// The oldest queued job, now running; nullptr when none is queued.
    Job* Pop() {
        Job* job = head_;
        if (!job) return nullptr;
        head_ = job->next_;
        if (!head_) tail_ = nullptr;
        job->next_ = nullptr;
        job->queued_ = false;
        job->running_ = true;
        --size_;
        return job;
    }
    /// A run of `job` ended: its outcome may be taken, and a submit during the run queues it.
    void Finish(Job& job) {
        job.running_ = false;
        job.done_.store(true, std::memory_order_release);
        if (job.again_) {
            job.again_ = false;
            Push(job);
        }
    }
    static void Run(Job& job) { job.Run(); }
    static bool Busy(const Job& job) { return job.queued_ || job.running_; }
    bool empty() const { return head_ == nullptr; }
    size_t size() const { return size_; }

  private:
    Job* head_ = nullptr;
    Job* tail_ = nullptr;
    size_t size_ = 0;
};

}  // namespace farm
