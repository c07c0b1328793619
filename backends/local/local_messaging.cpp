/*
 * Delivers push messages from files in an inbox folder and keeps the push token. On the frame
 * thread, Deliver submits the scan job at intervals and raises what earlier scans found; on a
 * worker, Scan reads, parses and removes the files. The two sides meet in two lists under the
 * mutex, with an atomic flag that says when there is something to take. Scanning starts only after
 * GetToken has succeeded and the game has subscribed.
 */
#include "backends/local/local_messaging.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>

#include "backends/local/local_services.h"
#include "backends/local/push_message.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace farm {

namespace {

constexpr size_t kTokenLength = 64;

// Exactly 64 lower-case hex digits; capitals fail, so such a token counts as damaged.
bool IsToken(std::string_view s) {
    return s.size() == kTokenLength && std::all_of(s.begin(), s.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::string NewToken() {
    std::random_device random;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string token;
    while (token.size() < kTokenLength) {
        // Each draw gives eight digits, lowest first: 0x1234abcd becomes "dcba4321". Eight draws
        // fill the 64 characters.
        uint32_t v = random();
        for (int i = 0; i < 8; ++i, v >>= 4) token.push_back(kHex[v & 0xF]);
    }
    return token;
}

/// At most `limit` + 1 bytes of a plain file (never through a link); nullopt when unreadable.
std::optional<std::string> ReadSmallFile(const std::filesystem::path& file, size_t limit) {
    // O_NOFOLLOW makes the open itself refuse a link, even one put there after Scan looked at the
    // entry.
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return std::nullopt;
    std::string text;
    char buf[4096];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        text.append(buf, static_cast<size_t>(n));
        // A huge file is not read to its end. The extra length stays in the text, so the caller
        // can tell that it is too long.
        if (text.size() > limit) break;
    }
    ::close(fd);
    return text;
}

/// Replaces `file` whole with `text`, readable and writable by the owner only.
bool WritePrivate(const std::filesystem::path& file, const std::string& text) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::filesystem::path tmp = file;
    tmp += ".tmp";
    ::unlink(tmp.c_str());
    // O_EXCL fails on an existing file, which is why a leftover was unlinked first. The mode
    // counts only on creation, so a reused file would keep its old rights.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    // A short write counts as a failure. The fsync comes before the rename, so the new name does
    // not replace the old file before its content is on disk.
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
              ::fsync(fd) == 0;
    // close stands first in the expression, so the descriptor is closed even when the write has
    // failed.
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(tmp.c_str(), file.c_str()) == 0;
    if (!ok) ::unlink(tmp.c_str());
    return ok;
}

/// Outside text for one log line: control characters (a forged second line) become spaces.
std::string OneLine(std::string s) {
    // The cast keeps UTF-8 bytes from 0x80 up out of the test; as negative chars they would count
    // as control characters.
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    return s;
}

}  // namespace

LocalMessaging::LocalMessaging(LocalServices& host, std::filesystem::path dataDir)
    : host_(host),
      tokenFile_(dataDir / "push" / "token"),
      inbox_(dataDir / "push" / "inbox"),
      rejected_(dataDir / "push" / "rejected"),
      workers_(host.engine().sharedWorkers()) {}

LocalMessaging::~LocalMessaging() {
    // The scan works on this object's members, so it must be over before they are destroyed.
    workers_->Wait(scan_);
}

std::optional<std::string> LocalMessaging::EnsureToken(Log& log, std::string& error) {
    if (std::optional<std::string> kept = ReadSmallFile(tokenFile_, kTokenLength + 1)) {
        while (!kept->empty() && (kept->back() == '\n' || kept->back() == '\r')) kept->pop_back();
        // Line breaks at the end are already cut off, so a token saved from a text editor still
        // passes.
        if (IsToken(*kept)) {
            // A token left readable by others (copied in by hand) is closed up again.
            struct stat s {};
            if (::stat(tokenFile_.c_str(), &s) == 0 && (s.st_mode & 077) != 0) {
                ::chmod(tokenFile_.c_str(), 0600);
                log.Warning(
                    "[LocalMessaging] The push token file was readable by others; now "
                    "owner-only.");
            }
            return kept;
        }
        if (!damagedTokenTold_) {
            damagedTokenTold_ = true;
            log.Warning("[LocalMessaging] The kept push token is damaged; a new one is made.");
        }
    }
    std::string token = NewToken();
    if (!WritePrivate(tokenFile_, token)) {
        error = "the push token cannot be kept in " + tokenFile_.parent_path().string();
        return std::nullopt;
    }
    // Only a new token is announced, and on a later frame, after GetToken's callback has already
    // had it.
    host_.Post([this, token] { tokenReceived_.Raise(token); });
    return token;
}

void LocalMessaging::GetToken(
    std::function<void(std::optional<std::string>, std::optional<std::string>)> done) {
    host_.Post([this, done = std::move(done)] {
        std::string error;
        std::optional<std::string> token = EnsureToken(host_.engine().log(), error);
        // Set before the callback runs. A failed attempt also clears it, which stops further
        // scans.
        hasToken_ = token.has_value();
        if (token)
            done(std::move(token), std::nullopt);
        else
            done(std::nullopt, error);
    });
}

void LocalMessaging::DeleteToken(std::function<void(std::optional<std::string>)> done) {
    host_.Post([this, done = std::move(done)] {
        // Cleared before the unlink, so scans stop even when the file cannot be deleted. A file
        // that is already missing counts as deleted.
        hasToken_ = false;
        if (::unlink(tokenFile_.c_str()) != 0 && errno != ENOENT) {
            done(std::string("the push token cannot be deleted: ") + std::strerror(errno));
            return;
        }
        done(std::nullopt);
    });
}

void LocalMessaging::Deliver(Log& log) {
    const bool listening = hasToken_ && messageReceived_.HasSubscribers();
    // Refreshed on each call, so a scan that starts after listening has ended leaves the files in
    // the inbox.
    listening_.store(listening, std::memory_order_relaxed);
    if (listening) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= nextScan_) {
            // Counted from this frame and not from the last due time: a scan submitted at 1000 ms
            // makes the next one due at 1200, and a long pause brings one scan, not a burst.
            nextScan_ = now + std::chrono::milliseconds(kPollMilliseconds);
            workers_->Submit(scan_);
        }
    }
    // Lets a quiet frame return without taking the mutex.
    if (!found_.load(std::memory_order_acquire)) return;
    std::vector<PushMessage> messages;
    std::vector<std::string> warnings;
    {
        // The lists are swapped out under the lock and raised after it, so a slow handler does not
        // hold up the scan. The flag is cleared under the same lock, so a message added later sets
        // it again.
        std::lock_guard lock(mutex_);
        messages.swap(arrived_);
        warnings.swap(warnings_);
        found_.store(false, std::memory_order_relaxed);
    }
    for (const std::string& w : warnings) log.Warning(w);
    for (const PushMessage& m : messages) messageReceived_.Raise(m);
}

void LocalMessaging::ScanNow() {
    // Finds files only if a Deliver has already seen the game listening; what it finds is raised
    // by the next Deliver.
    workers_->Submit(scan_);
    workers_->Wait(scan_);
}

void LocalMessaging::Scan() {
    if (!listening_.load(std::memory_order_relaxed)) return;
    std::error_code ec;
    if (!std::filesystem::is_directory(inbox_, ec)) return;
    std::vector<std::filesystem::path> files;
    // With the error-code overloads, a folder that vanishes midway ends the loop instead of
    // throwing on the worker.
    for (auto it = std::filesystem::directory_iterator(inbox_, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        std::string name = it->path().filename().string();
        // A dot name is a file still being written; links and folders are never followed.
        if (name.empty() || name[0] == '.' || stuck_.count(name)) continue;
        if (it->is_symlink(ec) || !it->is_regular_file(ec)) continue;
        files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());  // several drops at once arrive in name order
    for (const std::filesystem::path& file : files) {
        std::string name = file.filename().string();
        // Stays as the reason when the file cannot be read, since the parser then does not run.
        std::string why = "unreadable";
        std::optional<PushMessage> message;
        if (std::optional<std::string> text = ReadSmallFile(file, kMaxPushMessageBytes))
            message = ParsePushMessage(*text, why);
        std::string warning;
        if (message) {
            // A message whose file cannot be removed is still delivered this once; its name is
            // then skipped by later scans.
            if (!std::filesystem::remove(file, ec) || ec) {
                // Delivered only once: a file that cannot be removed would come again and again.
                stuck_.insert(name);
                warning = "[LocalMessaging] The push inbox file \"" + OneLine(name) +
                          "\" cannot be removed (" + ec.message() + "); it is not read again.";
            }
        } else {
            // Three steps keep a bad file from being reported at each scan: it is moved aside,
            // else removed, else remembered by name. The move replaces an earlier rejected file of
            // the same name.
            std::filesystem::create_directories(rejected_, ec);
            std::filesystem::rename(file, rejected_ / file.filename(), ec);
            const char* where = "moved to push/rejected";
            if (ec) {
                where = "removed";
                if (!std::filesystem::remove(file, ec) || ec) {
                    where = "left in place and not read again";
                    stuck_.insert(name);
                }
            }
            warning = "[LocalMessaging] The push inbox file \"" + OneLine(name) +
                      "\" is not a message (" + OneLine(why) + "); " + where + ".";
        }
        // Locked for each file after its disk work, so the frame thread waits at most for the list
        // changes.
        std::lock_guard lock(mutex_);
        if (message) arrived_.push_back(std::move(*message));
        if (!warning.empty()) warnings_.push_back(std::move(warning));
        found_.store(true, std::memory_order_release);
    }
}

}  // namespace farm
