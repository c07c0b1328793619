#pragma once
// The preference store's disk work as a job of the host's workers, so that a flush costs the
// frame only the snapshot: the frame thread fills a buffer, hands it over and goes on; the job
// replaces the file with it. A snapshot that the job has not started yet is replaced by a newer
// one.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "engine/atomic_file.h"
#include "platform/workers.h"

namespace farm {

class StoreWriter {
  public:
    /// What the writer finished since the last TakeOutcome.
    struct Outcome {
        /// Newest snapshot that reached the disk, 0 when none did.
        uint64_t savedVersion = 0;
        /// Snapshot of the last write that ended, and whether it failed.
        uint64_t lastVersion = 0;
        bool lastFailed = false;
        /// The first failure's reason; empty when every write succeeded.
        std::string error;
    };

    /// `backupTarget`: the file on disk holds a good state, so a write may turn it into the backup.
    StoreWriter(std::filesystem::path file, std::filesystem::path backup, bool backupTarget,
                std::shared_ptr<Workers> workers);
    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;
    /// Finishes the snapshot handed over last.
    ~StoreWriter();

    /// The buffer for the next snapshot; it keeps its capacity from one flush to the next.
    std::string& Buffer() { return next_; }
    /// Hands the buffer over as snapshot `version`; the writer starts on it at once, or after the
    /// write it is busy with, unless a newer one comes first.
    void Submit(uint64_t version);
    /// Blocks until every snapshot handed over has been written or has failed.
    void Wait();
    /// What finished since the last call, or null when nothing did (then without taking a lock).
    /// Valid until the next call.
    const Outcome* TakeOutcome();

  private:
    struct WriteJob final : Job {
        explicit WriteJob(StoreWriter& w) : writer(w) {}
        void Run() override { writer.Run(); }
        StoreWriter& writer;
    };
    /// Writes the snapshot handed over last, if any.
    void Run();
    /// Replaces the file with `text`; false with `error` when the old file had to stay.
    bool Write(const std::string& text, std::string& error);

    const file_io::BackedUpFile files_;
    bool backupTarget_;  // the job's only

    std::string next_;     // the frame thread's
    std::string writing_;  // the job's

    std::mutex mutex_;  // the hand-over between the frame thread and the job
    std::string pending_;
    uint64_t pendingVersion_ = 0;
    bool hasPending_ = false;
    Outcome finished_;
    Outcome taken_;           // the frame thread's
    std::string writeError_;  // the job's scratch
    std::atomic<bool> hasOutcome_{false};
    std::shared_ptr<Workers> workers_;
    WriteJob job_{*this};  // last: waited for before anything above goes
};

}  // namespace farm
