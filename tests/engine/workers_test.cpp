/*
 * Puts threaded workers, inline workers and threaded workers that cannot start a thread through
 * the same checks, then tests what is special to each. Jobs are handed over by reference, so a job
 * has to stay alive until its last run is over; `Wait` or the end of the workers marks that point.
 * Without threads, a job runs inside `Wait`, at the end of an engine frame or when the workers go,
 * but not inside `Submit`.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <system_error>
#include <thread>

#include "engine/inline_workers.h"
#include "engine/threaded_workers.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/workers.h"
#include "tests/support/temp_dir.h"

namespace farm::test {
namespace {

/// Counts its runs; the first run may submit the job again, as a writer handed a newer snapshot
/// while it writes would.
struct CountingJob final : Job {
    explicit CountingJob(Workers& w, bool again = false) : workers(w), submitAgain(again) {}
    void Run() override {
        // Atomic because another thread may run the job; the plain `runThread` is read only after
        // a `Wait`.
        ++runs;
        runThread = std::this_thread::get_id();
        // Only the first run submits again, so the total ends at 2 instead of growing for ever.
        if (submitAgain && runs == 1) workers.Submit(*this);
    }
    Workers& workers;
    bool submitAgain;
    std::atomic<int> runs{0};
    std::thread::id runThread;
};

// Takes the place of the thread start and throws what `std::thread` throws when the system has no
// thread to give.
std::thread NeverStarts(std::function<void()>) {
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
}

struct Kind {
    const char* name;
    std::function<std::unique_ptr<Workers>()> make;
    // What `runsInline()` must say after the first submit, and whether the job runs on the thread
    // that waits for it.
    bool inlineJobs;
};

class WorkersTest : public ::testing::TestWithParam<Kind> {};

TEST_P(WorkersTest, AJobRunsOnceForEachSubmitAndItsWaitAndTellsItsEndOnce) {
    std::unique_ptr<Workers> workers = GetParam().make();
    CountingJob job(*workers);
    EXPECT_FALSE(job.TakeDone());
    workers->Submit(job);
    // Threads start with the first job that needs one.
    EXPECT_EQ(workers->runsInline(), GetParam().inlineJobs);
    // No frame runs in this test, so the inline kinds have to run the job here, on the calling
    // thread.
    workers->Wait(job);
    EXPECT_EQ(job.runs, 1);
    // Reading the flag clears it: the first call gives true, the next false.
    EXPECT_TRUE(job.TakeDone());
    EXPECT_FALSE(job.TakeDone());
    EXPECT_EQ(job.runThread == std::this_thread::get_id(), GetParam().inlineJobs);

    // A submit during the run is a run more, after it: nothing handed over is missed.
    CountingJob again(*workers, /*again=*/true);
    workers->Submit(again);
    // The wait must cover the run queued by the first one; otherwise `runs` could still be 1 here.
    workers->Wait(again);
    EXPECT_EQ(again.runs, 2);

    // Waiting for a job that was never submitted returns at once.
    CountingJob idle(*workers);
    workers->Wait(idle);
    EXPECT_EQ(idle.runs, 0);
}

TEST_P(WorkersTest, WhatIsQueuedWhenTheWorkersGoStillRuns) {
    // Declared outside the block so that the job outlives the workers, whose destruction runs what
    // is still queued.
    std::unique_ptr<CountingJob> job;
    {
        std::unique_ptr<Workers> workers = GetParam().make();
        job = std::make_unique<CountingJob>(*workers);
        workers->Submit(*job);
    }
    EXPECT_EQ(job->runs, 1);
}

// The last argument turns each kind's name into part of a test name, so a name may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    BothKinds, WorkersTest,
    ::testing::Values(Kind{"Threaded", [] { return std::make_unique<ThreadedWorkers>(); }, false},
                      Kind{"Inline", [] { return std::make_unique<InlineWorkers>(); }, true},
                      Kind{"ThreadedWithoutThreads",
                           [] { return std::make_unique<ThreadedWorkers>(0, NeverStarts); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InlineWorkersTest, JobsWaitForTheEndOfTheFrameAndSubmitsBeforeThenRunOnce) {
    auto workers = std::make_shared<InlineWorkers>();
    TempDir dir;
    Engine engine(Engine::Setup{.dataDir = dir.path(), .echoLog = false, .workers = workers});
    CountingJob job(*workers);
    workers->Submit(job);
    // The job is already queued, so this adds no run: the first frame brings `runs` to 1 and the
    // second leaves it there.
    workers->Submit(job);
    EXPECT_EQ(job.runs, 0);
    engine.RunFrame(1.0 / 60);
    EXPECT_EQ(job.runs, 1);
    engine.RunFrame(1.0 / 60);
    EXPECT_EQ(job.runs, 1);
}

TEST(ThreadedWorkersTest, WithoutThreadsTheJobsRunBetweenFramesAfterOneLogLine) {
    auto workers = std::make_shared<ThreadedWorkers>(0, NeverStarts);
    TempDir dir;
    Engine engine(Engine::Setup{.dataDir = dir.path(), .echoLog = false, .workers = workers});
    engine.log().StartCapture();
    CountingJob first(*workers), second(*workers);
    workers->Submit(first);
    workers->Submit(second);
    EXPECT_TRUE(workers->runsInline());
    EXPECT_EQ(workers->threadCount(), 0u);
    // A failed thread start must not make `Submit` run the job on the spot.
    EXPECT_EQ(first.runs + second.runs, 0);
    engine.RunFrame(1.0 / 60);
    EXPECT_EQ(first.runs, 1);
    EXPECT_EQ(second.runs, 1);
    int told = 0;
    for (const LogLine& line : engine.log().Lines())
        if (line.text.find("Workers: cannot start a thread") != std::string::npos) {
            ++told;
            EXPECT_EQ(line.level, LogLevel::Warning);
            EXPECT_NE(line.text.find("jobs run on the frame thread"), std::string::npos);
        }
    EXPECT_EQ(told, 1);
}

TEST(ThreadedWorkersTest, JobsRunSideBySideOnThreadsStartedAsNeeded) {
    ThreadedWorkers workers(3);
    EXPECT_EQ(workers.threadCount(), 0u);
    // Each job waits until the other has started: they finish only when run at once.
    std::atomic<int> started{0};
    struct Meeting final : Job {
        explicit Meeting(std::atomic<int>& s) : started(s) {}
        void Run() override {
            ++started;
            while (started.load() < 2) std::this_thread::yield();
        }
        std::atomic<int>& started;
    } a(started), b(started);
    workers.Submit(a);
    workers.Submit(b);
    // The jobs are destroyed before `workers`, which was declared first, so both waits must return
    // before the scope ends or a thread could still be inside a dead job.
    workers.Wait(a);
    workers.Wait(b);
    EXPECT_EQ(started, 2);
    // Two jobs that wait for each other need two threads; 3 is the limit given above, and a third
    // thread is allowed but not required.
    EXPECT_GE(workers.threadCount(), 2u);
    EXPECT_LE(workers.threadCount(), 3u);
}

}  // namespace
}  // namespace farm::test
