#include "engine/store_writer.h"

#include <span>
#include <utility>

namespace farm {

StoreWriter::StoreWriter(std::filesystem::path file, std::filesystem::path backup,
                         bool backupTarget)
    : files_(std::move(file), std::move(backup)), backupTarget_(backupTarget) {}

StoreWriter::~StoreWriter() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void StoreWriter::Submit(uint64_t version) {
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    {
        std::lock_guard lock(mutex_);
        // A snapshot still waiting here is older than this one: it is dropped unwritten.
        pending_.swap(next_);
        pendingVersion_ = version;
        hasPending_ = true;
    }
    wake_.notify_one();
}

void StoreWriter::Wait() {
    if (!thread_.joinable()) return;
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !hasPending_ && !busy_; });
}

const StoreWriter::Outcome* StoreWriter::TakeOutcome() {
    if (!hasOutcome_.load(std::memory_order_acquire)) return nullptr;
    std::lock_guard lock(mutex_);
    taken_.savedVersion = std::exchange(finished_.savedVersion, 0);
    taken_.lastVersion = std::exchange(finished_.lastVersion, 0);
    taken_.lastFailed = std::exchange(finished_.lastFailed, false);
    // Swapped rather than copied: both strings keep their capacity.
    taken_.error.swap(finished_.error);
    finished_.error.clear();
    hasOutcome_.store(false, std::memory_order_relaxed);
    return &taken_;
}

void StoreWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return hasPending_ || stop_; });
        // Stopping still writes what was handed over: quitting must not lose the last change.
        if (!hasPending_) break;
        writing_.swap(pending_);
        const uint64_t version = pendingVersion_;
        hasPending_ = false;
        busy_ = true;
        lock.unlock();
        writeError_.clear();
        const bool ok = Write(writing_, writeError_);
        if (!ok && writeError_.empty()) writeError_ = "unknown error";
        lock.lock();
        busy_ = false;
        if (ok)
            finished_.savedVersion = version;
        else if (finished_.error.empty())
            finished_.error = writeError_;
        finished_.lastVersion = version;
        finished_.lastFailed = !ok;
        hasOutcome_.store(true, std::memory_order_release);
        if (!hasPending_) idle_.notify_all();
    }
}

// The file is replaced so that it is there, whole, at every moment of a write (the backup gets
// the old version as a second name first); see ReplaceKeepingBackup.
bool StoreWriter::Write(const std::string& text, std::string& error) {
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()),
                                         text.size());
    return file_io::ReplaceKeepingBackup(files_, bytes, backupTarget_, error);
}

}  // namespace farm
