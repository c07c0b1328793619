#include "engine/store_writer.h"

#include <span>
#include <utility>

namespace farm {

StoreWriter::StoreWriter(std::filesystem::path file, std::filesystem::path backup,
                         bool backupTarget, std::shared_ptr<Workers> workers)
    : files_(std::move(file), std::move(backup)),
      backupTarget_(backupTarget),
      workers_(std::move(workers)) {}

// Quitting must not lose the last change: what was handed over is written first.
StoreWriter::~StoreWriter() {
    workers_->Wait(job_);
}

void StoreWriter::Submit(uint64_t version) {
    {
        std::lock_guard lock(mutex_);
        // A snapshot still waiting here is older than this one: it is dropped unwritten.
        pending_.swap(next_);
        pendingVersion_ = version;
        hasPending_ = true;
    }
    workers_->Submit(job_);
}

void StoreWriter::Wait() {
    workers_->Wait(job_);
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
    if (!hasPending_) return;  // a run asked for while the last one wrote this snapshot
    writing_.swap(pending_);
    const uint64_t version = pendingVersion_;
    hasPending_ = false;
    lock.unlock();
    writeError_.clear();
    const bool ok = Write(writing_, writeError_);
    if (!ok && writeError_.empty()) writeError_ = "unknown error";
    lock.lock();
    if (ok)
        finished_.savedVersion = version;
    else if (finished_.error.empty())
        finished_.error = writeError_;
    finished_.lastVersion = version;
    finished_.lastFailed = !ok;
    hasOutcome_.store(true, std::memory_order_release);
}

// The file is replaced so that it is there, whole, at every moment of a write (the backup gets
// the old version as a second name first); see ReplaceKeepingBackup.
bool StoreWriter::Write(const std::string& text, std::string& error) {
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()),
                                         text.size());
    return file_io::ReplaceKeepingBackup(files_, bytes, backupTarget_, error);
}

}  // namespace farm
