/*
 * Queues text lines from the caller's thread and appends them to a file from a worker job. Append
 * fills queue_ under mutex_, Pump or BeginFlush submits the job, and Run moves the queue into
 * pending_ and has WriteSome write it. The descriptor, the size and pending_ belong to the job and
 * are touched without the lock; results go back through fields that mutex_ guards.
 */
#include "backends/local/json_lines_file.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/make_workers.h"

namespace farm {

JsonLinesFile::JsonLinesFile(std::filesystem::path file, uint64_t maxBytes,
                             std::shared_ptr<Workers> workers)
    : file_(std::move(file)),
      maxBytes_(maxBytes),
      workers_(workers ? std::move(workers) : DefaultWorkers()) {}

std::filesystem::path JsonLinesFile::previousFile() const {
    std::filesystem::path previous = file_;
    previous += ".1";
    return previous;
}

// Flush waits for the job, so Close does not pull fd_ away from a run still writing.
JsonLinesFile::~JsonLinesFile() {
    Flush();
    Close();
}

bool JsonLinesFile::Append(std::string line) {
    {
        std::lock_guard lock(mutex_);
        // Lines the last run could not write count too: 65,000 held and 536 queued reach the limit
        // of 65,536, and the next is refused.
        if (queue_.size() + backlog_ >= kMaxBacklog) {
            if (!refusedTold_) {
                refusedTold_ = true;
                problem_ = "the backlog of " + file_.string() + " is full; new lines are refused";
            }
            return false;
        }
        // Runs before the move empties the line and with mutex_ held, so an echo must not call
        // Append, TakeProblem or accepted on this object.
        if (echo_) echo_(line);
        queue_.push_back(std::move(line));
        ++accepted_;
    }
    // Set after the push: if a run has already taken the line, the flag merely costs one idle run.
    hasWork_.store(true, std::memory_order_release);
    return true;
}

void JsonLinesFile::Pump() {
    if (!hasWork_.load(std::memory_order_acquire)) return;
    const auto now = std::chrono::steady_clock::now();
    if (now < nextWrite_) return;
    nextWrite_ = now + kWriterPeriod;
    workers_->Submit(job_);
}

bool JsonLinesFile::Flush() {
    BeginFlush();
    return WaitFlushed();
}

void JsonLinesFile::BeginFlush() {
    // A run that starts after this submit takes every line accepted now.
    syncWanted_.store(true, std::memory_order_relaxed);
    workers_->Submit(job_);
}

bool JsonLinesFile::WaitFlushed() {
    workers_->Wait(job_);
    std::lock_guard lock(mutex_);
    return lastFlushComplete_;
}

std::string JsonLinesFile::TakeProblem() {
    std::lock_guard lock(mutex_);
    // Holds one message; a newer problem replaces one not yet taken.
    return std::exchange(problem_, {});
}

uint64_t JsonLinesFile::accepted() const {
    std::lock_guard lock(mutex_);
    return accepted_;
}

void JsonLinesFile::Run() {
    const bool sync = syncWanted_.exchange(false, std::memory_order_relaxed);
    {
        std::lock_guard lock(mutex_);
        batch_.swap(queue_);
    }
    // Older unwritten lines stay in front, which keeps the file in the order of acceptance.
    for (std::string& line : batch_) pending_.push_back(std::move(line));
    batch_.clear();
    // Nothing written since the last sync: nothing to open or sync either.
    if (!pending_.empty() || (sync && unsynced_)) WriteSome(pending_, sync);
    std::lock_guard lock(mutex_);
    backlog_ = pending_.size();
    lastFlushComplete_ = pending_.empty();
    // Decided under the lock Append pushes with, so lines queued during the write keep Pump
    // submitting.
    hasWork_.store(!queue_.empty() || !pending_.empty(), std::memory_order_release);
}

// Takes mutex_, so callers must not hold it. After one message it stays silent until a batch is
// written whole.
void JsonLinesFile::Report(const std::string& what) {
    if (writeProblemTold_) return;
    writeProblemTold_ = true;
    std::lock_guard lock(mutex_);
    problem_ = what + " (lines are kept and tried again)";
}

bool JsonLinesFile::Open() {
    if (fd_ >= 0) return true;
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    // Readable as well, because the last byte is read back below.
    fd_ = ::open(file_.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        Report("cannot open " + file_.string() + ": " + std::strerror(errno));
        return false;
    }
    struct stat st {};
    size_ = ::fstat(fd_, &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
    // A run killed in the middle of a line leaves it without its newline: end it, so that the
    // first new line is not glued to it.
    char last = '\n';
    if (size_ > 0 && ::pread(fd_, &last, 1, static_cast<off_t>(size_ - 1)) == 1 && last != '\n' &&
        ::write(fd_, "\n", 1) == 1)
        ++size_;
    return true;
}

// Syncs before closing, since a later flush reaches only the new descriptor.
bool JsonLinesFile::Rotate() {
    ::fsync(fd_);
    Close();
    if (::rename(file_.c_str(), previousFile().c_str()) != 0) {
        // Growing past the limit loses nothing; the next line tries the move again.
        Report("cannot move " + file_.string() + " aside: " + std::strerror(errno));
        if (!Open()) return false;
        size_ = 0;
        return true;
    }
    return Open();
}

void JsonLinesFile::WriteSome(std::vector<std::string>& lines, bool sync) {
    if (!Open()) return;
    size_t written = 0;
    std::string& buffer = line_;
    for (; written < lines.size(); ++written) {
        buffer = lines[written];
        // The newline counts: with a limit of 100 and size_ at 80, a 19-byte line fits exactly,
        // while a 20-byte one rotates first.
        buffer.push_back('\n');
        // A line longer than the limit still goes in, alone in its file.
        if (size_ > 0 && size_ + buffer.size() > maxBytes_ && !Rotate()) {
            lines.erase(lines.begin(), lines.begin() + static_cast<long>(written));
            return;
        }
        const char* p = buffer.data();
        size_t left = buffer.size();
        while (left > 0) {
            ssize_t n = ::write(fd_, p, left);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                Report("cannot write " + file_.string() + ": " + std::strerror(errno));
                Close();  // reopened on the next try
                // A line cut short stays in front and is written again whole; Open first ends the
                // partial piece with a newline.
                lines.erase(lines.begin(), lines.begin() + static_cast<long>(written));
                return;
            }
            p += n;
            left -= static_cast<size_t>(n);
            size_ += static_cast<uint64_t>(n);
            unsynced_ = true;
        }
    }
    lines.clear();
    if (written > 0) writeProblemTold_ = false;
    // A failed sync leaves unsynced_ set, so the next flush tries again even without new lines.
    if (sync && fd_ >= 0 && ::fsync(fd_) == 0) unsynced_ = false;
}

void JsonLinesFile::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace farm
