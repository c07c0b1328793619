/*
 * Runs submitted jobs on worker threads, or on the calling thread once it turns out that not one
 * can start. Submit queues a job and may add a thread; Serve takes jobs until told to stop; Wait
 * sleeps until its job is done or, in the inline case, runs queued jobs itself, as RunPending
 * does. mutex_ guards the queue, the thread list, the idle count and the flags, and is released
 * while a job runs.
 */
#include "engine/threaded_workers.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <system_error>

#include "platform/log.h"

namespace farm {

ThreadedWorkers::ThreadedWorkers(unsigned maxThreads, Starter start)
    : maxThreads_(maxThreads > 0 ? maxThreads : std::max(4u, std::thread::hardware_concurrency())),
      start_(std::move(start)) {
    threads_.reserve(maxThreads_);  // starting a thread later adds no allocation of the list
}

ThreadedWorkers::~ThreadedWorkers() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    work_.notify_all();
    // A thread leaves Serve when stop_ is set and the queue is empty, so joining also drains the
    // queue; the loop below runs what is left when there are no threads.
    for (std::thread& t : threads_) t.join();
    std::unique_lock lock(mutex_);
    while (RunOneHere(lock)) {
    }
}

void ThreadedWorkers::Submit(Job& job) {
    std::string failure;
    size_t running = 0;
    {
        std::lock_guard lock(mutex_);
        queue_.Push(job);
        if (inline_) {
            inlinePending_.store(!queue_.empty(), std::memory_order_release);
            return;
        }
        // A queued job beyond the idle threads gets a thread: it is not left behind a slow one
        // (a symbol table, a big write).
        if (queue_.size() > idle_ && threads_.size() < maxThreads_) {
            // With other threads running, a failed start leaves the job to them, and a later
            // Submit may try again. With none, inline_ is set for good.
            try {
                auto serve = [this] { Serve(); };
                threads_.push_back(start_ ? start_(serve) : std::thread(serve));
            } catch (const std::system_error& e) {
                failure = e.what();
                running = threads_.size();
                if (threads_.empty()) {
                    inline_ = true;
                    inlinePending_.store(!queue_.empty(), std::memory_order_release);
                }
            }
        }
    }
    work_.notify_one();
    // Told outside the lock: a log line may reach a writer that submits a job of its own.
    if (!failure.empty()) Tell(failure, running);
}

void ThreadedWorkers::Wait(Job& job) {
    std::unique_lock lock(mutex_);
    while (JobQueue::Busy(job)) {
        if (inline_) {
            // Nothing is left to run here: the wait ends even if the job is still busy, instead of
            // looping forever.
            if (!RunOneHere(lock)) return;
        } else {
            ended_.wait(lock);
        }
    }
}

void ThreadedWorkers::RunPending() {
    // Read without the lock, so a call with no inline jobs waiting costs one atomic load.
    if (!inlinePending_.load(std::memory_order_acquire)) return;
    std::unique_lock lock(mutex_);
    while (RunOneHere(lock)) {
    }
}

bool ThreadedWorkers::runsInline() const {
    std::lock_guard lock(mutex_);
    return inline_;
}

size_t ThreadedWorkers::threadCount() {
    std::lock_guard lock(mutex_);
    return threads_.size();
}

void ThreadedWorkers::Serve() {
    std::unique_lock lock(mutex_);
    for (;;) {
        Job* job = queue_.Pop();
        if (!job) {
            if (stop_) return;
            ++idle_;
            work_.wait(lock);
            --idle_;
            continue;
        }
        lock.unlock();
        JobQueue::Run(*job);
        lock.lock();
        // Done under the lock that Wait holds while it checks, so a wake cannot slip in between
        // its check and its sleep. Waiters may want different jobs, hence notify_all.
        queue_.Finish(*job);
        ended_.notify_all();
    }
}

bool ThreadedWorkers::RunOneHere(std::unique_lock<std::mutex>& lock) {
    Job* job = queue_.Pop();
    inlinePending_.store(!queue_.empty(), std::memory_order_release);
    if (!job) return false;
    lock.unlock();
    JobQueue::Run(*job);
    lock.lock();
    queue_.Finish(*job);
    inlinePending_.store(inline_ && !queue_.empty(), std::memory_order_release);
    ended_.notify_all();
    return true;
}

void ThreadedWorkers::Tell(const std::string& reason, size_t threads) {
    {
        std::lock_guard lock(mutex_);
        if (told_) return;
        told_ = true;
    }
    std::string line = "Workers: cannot start a thread (" + reason + "); ";
    line += threads == 0 ? std::string("jobs run on the frame thread")
                         : "jobs run on " + std::to_string(threads) + " threads";
    if (Log* log = attachedLog())
        log->Warning(line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace farm
