#pragma once
// Work done off the frame: a disk write, a folder scan, a symbol table, a batch of drawing. The
// owner keeps a Job object (so a submit allocates nothing) and hands it to the host's Workers,
// which run it on a thread of theirs, or on the frame thread between frames where there are no
// threads. A job runs at most once at a time; a submit while it runs makes it run once more.
#include <atomic>
#include <cstdint>

namespace farm {

class Log;

class Job {
  public:
    Job() = default;
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;
    /// The owner waits for the job (Workers::Wait) before it goes.
    virtual ~Job() = default;

    /// True once for every run that ended since the last call: the job's outcome, which the
    /// job keeps in members of its own, may be read (with whatever guards the owner shares
    /// with a run that may have started since).
    bool TakeDone() { return done_.exchange(false, std::memory_order_acq_rel); }

  protected:
    /// The work; on a worker thread or on the frame thread, never on two at once.
    virtual void Run() = 0;

  private:
    friend class JobQueue;
    Job* next_ = nullptr;  // the queue is a list through the jobs
    bool queued_ = false;
    bool running_ = false;
    bool again_ = false;
    std::atomic<bool> done_{false};
};

class Workers {
  public:
    virtual ~Workers() = default;
    /// Queues `job`; a job already queued stays where it is, one running runs again after.
    virtual void Submit(Job& job) = 0;
    /// Returns when `job` is neither queued nor running. Where jobs run between frames, the
    /// pending jobs run now, on this thread.
    virtual void Wait(Job& job) = 0;
    /// Runs the jobs waiting for the frame thread (none where threads run them); the engine
    /// calls it at the end of every frame.
    virtual void RunPending() = 0;
    /// Jobs run on the frame thread (no worker threads, or none could start).
    virtual bool runsInline() const = 0;

    /// Where a problem of the workers themselves is told (a thread that cannot start); standard
    /// error until one is attached. The engine attaches its log while it lives.
    void AttachLog(Log* log) { log_.store(log, std::memory_order_release); }
    Log* attachedLog() const { return log_.load(std::memory_order_acquire); }

  private:
    std::atomic<Log*> log_{nullptr};
};

}  // namespace farm
