#pragma once
// Workers on threads of their own, started as jobs need them (up to a limit) and kept until the
// workers go. When not one thread can start, the jobs run on the frame thread instead, as
// InlineWorkers run them, after one log line: the game plays on, only its frames wait.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/job_queue.h"
#include "platform/workers.h"

namespace farm {

class ThreadedWorkers final : public Workers {
  public:
    /// Starts a thread running `serve`; throws std::system_error when it cannot (tests use one
    /// that always throws).
    using Starter = std::function<std::thread(std::function<void()> serve)>;

    /// `maxThreads` 0: as many as the machine has cores, at least 4 (one slow job, such as a
    /// symbol table, must not hold up the writes).
    explicit ThreadedWorkers(unsigned maxThreads = 0, Starter start = {});
    /// Runs what is queued, then stops the threads.
    ~ThreadedWorkers() override;

    void Submit(Job& job) override;
    void Wait(Job& job) override;
    void RunPending() override;
    bool runsInline() const override;

    /// Threads running now (tests).
    size_t threadCount();

  private:
    void Serve();
    /// Runs the oldest queued job on the calling thread (the fallback); false when none is.
    bool RunOneHere(std::unique_lock<std::mutex>& lock);
    void Tell(const std::string& reason, size_t threads);

    const unsigned maxThreads_;
    Starter start_;
    mutable std::mutex mutex_;
    std::condition_variable work_;
    std::condition_variable ended_;
    JobQueue queue_;
    std::vector<std::thread> threads_;
    unsigned idle_ = 0;
    bool stop_ = false;
    bool inline_ = false;  // no thread could start: jobs run on the frame thread
    bool told_ = false;
    std::atomic<bool> inlinePending_{false};
};

}  // namespace farm
