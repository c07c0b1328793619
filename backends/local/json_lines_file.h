#pragma once
// Appends lines to one file from a job of the host's workers: the caller only queues, so a frame
// never waits on the disk, and the frame loop's Pump hands the queue to the job in batches (at
// most every kWriterPeriod). A line once accepted is written: lines that cannot be written yet
// (missing or unwritable folder) stay queued and are tried again with the next batch, and the
// destructor drains the queue.
// The file rotates: a line that would take it past its size limit first moves it to "<file>.1"
// (replacing the one before), so a long-running game keeps at most twice the limit on disk.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/workers.h"

namespace farm {

class JsonLinesFile {
  public:
    /// Lines held while the file cannot be written; beyond that new lines are refused.
    static constexpr size_t kMaxBacklog = 1 << 16;

    static constexpr uint64_t kDefaultMaxBytes = 1 << 20;
    /// How often Pump hands queued lines to the writing job.
    static constexpr std::chrono::milliseconds kWriterPeriod{50};

    /// `workers` null: the desktop's own (DefaultWorkers).
    explicit JsonLinesFile(std::filesystem::path file, uint64_t maxBytes = kDefaultMaxBytes,
                           std::shared_ptr<Workers> workers = nullptr);
    JsonLinesFile(const JsonLinesFile&) = delete;
    JsonLinesFile& operator=(const JsonLinesFile&) = delete;
    ~JsonLinesFile();

    /// Queues one line (without its newline); false when the backlog is full and it was refused.
    bool Append(std::string line);
    /// From the frame loop: starts a write of what is queued (or still unwritten) when the last
    /// one started kWriterPeriod ago or more. Allocation-free, and without a lock when idle.
    void Pump();
    /// Waits until the writer has tried every line accepted so far; true when all of them are in
    /// the file (and synced to the disk).
    bool Flush();
    /// Also hands every accepted line to `echo`, on the caller's thread (a browser's console).
    void SetEcho(std::function<void(std::string_view line)> echo) { echo_ = std::move(echo); }
    /// Flush in two halves, so that several files (and a closing device) wait side by side:
    /// BeginFlush hands the lines to the writer, WaitFlushed waits for it as Flush does.
    void BeginFlush();
    bool WaitFlushed();
    /// A problem the writer met since the last call ("" when none); each problem is told once.
    std::string TakeProblem();

    const std::filesystem::path& file() const { return file_; }
    /// Where the file goes when it is full: "<file>.1".
    std::filesystem::path previousFile() const;
    /// Lines accepted so far.
    uint64_t accepted() const;

  private:
    struct WriteJob final : Job {
        explicit WriteJob(JsonLinesFile& f) : file(f) {}
        void Run() override { file.Run(); }
        JsonLinesFile& file;
    };
    /// Writes what was queued since the last run, after the lines still waiting from before.
    void Run();
    /// Writes what it can of `lines` (front first) and erases the written ones.
    void WriteSome(std::vector<std::string>& lines, bool sync);
    /// Opens the file if it is not open (reading its size); false when it cannot be.
    bool Open();
    /// Moves the full file aside and starts an empty one; false when no file is open after.
    bool Rotate();
    void Report(const std::string& what);
    void Close();

    const std::filesystem::path file_;
    const uint64_t maxBytes_;
    mutable std::mutex mutex_;
    std::vector<std::string> queue_;
    uint64_t accepted_ = 0;
    bool lastFlushComplete_ = true;
    std::string problem_;
    bool refusedTold_ = false;
    size_t backlog_ = 0;  // lines the job holds that are not written yet
    std::atomic<bool> syncWanted_{false};
    std::atomic<bool> hasWork_{false};                   // lines queued or held unwritten
    std::chrono::steady_clock::time_point nextWrite_{};  // Pump's
    // The job's only.
    std::vector<std::string> pending_;  // taken from the queue, not yet written
    std::vector<std::string> batch_;
    std::string line_;  // a line and its newline, as written
    int fd_ = -1;
    uint64_t size_ = 0;
    bool unsynced_ = false;  // written since the last fsync
    bool writeProblemTold_ = false;
    std::shared_ptr<Workers> workers_;
    std::function<void(std::string_view)> echo_;  // the caller's
    WriteJob job_{*this};                         // last: waited for before anything above goes
};

}  // namespace farm
