/*
 * Reads, writes and checks files below one root folder. Each file operation first passes its path
 * through Resolve and returns false when the result lies outside the root. Failed reads are at
 * most logged, while failed writes and folder creations end in Failed, which also raises an event
 * when a run of failures begins.
 */
#include "platform/storage.h"

#include <system_error>

#include "engine/atomic_file.h"

namespace farm {
namespace {

// Voice clips are a few hundred kilobytes; anything past this is not one of our files.
constexpr uint64_t kMaxFileBytes = 64ull << 20;
constexpr std::string_view kPrefix = "PrivateFiles: ";

std::filesystem::path NormalRoot(const std::filesystem::path& root) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(root, ec);
    if (ec) absolute = root;
    absolute = absolute.lexically_normal();
    // A trailing separator leaves an empty last element: "/data/" becomes "/data" here, while a
    // bare "/" has no relative part and stays.
    if (!absolute.has_filename() && absolute.has_relative_path()) absolute = absolute.parent_path();
    return absolute;
}

}  // namespace

PrivateFiles::PrivateFiles(std::filesystem::path root, Log& log)
    : root_(NormalRoot(root)), log_(log) {}

bool PrivateFiles::Resolve(const std::filesystem::path& path, std::filesystem::path& out) const {
    // Paths come back from the preference store, which a user can edit: none may leave the root.
    out = (path.is_absolute() ? path : root_ / path).lexically_normal();
    // With root "/data", "a/../b" gives "b" and passes, "../x" gives "../x" and is refused. The
    // root itself gives "." and passes; an empty result means no relative path exists.
    const std::filesystem::path relative = out.lexically_relative(root_);
    if (!relative.empty() && *relative.begin() != "..") return true;
    log_.Error(std::string(kPrefix) + "refused '" + path.string() + "': outside '" +
               root_.string() + "'");
    return false;
}

bool PrivateFiles::ReadAll(const std::filesystem::path& path, std::vector<uint8_t>& out) const {
    out.clear();
    std::filesystem::path full;
    if (!Resolve(path, full)) return false;
    std::string error;
    switch (file_io::ReadAll(full, kMaxFileBytes, out, error)) {
        case file_io::ReadResult::Ok:
            return true;
        // A missing file is an ordinary answer, so it is not logged.
        case file_io::ReadResult::Missing:
            return false;
        case file_io::ReadResult::Failed:
            log_.Error(std::string(kPrefix) + error);
            return false;
    }
    return false;
}

bool PrivateFiles::WriteAllAtomic(const std::filesystem::path& path,
                                  std::span<const uint8_t> bytes) {
    std::filesystem::path full;
    if (!Resolve(path, full)) return false;
    std::string error;
    if (file_io::ReplaceAtomically(full, bytes, error)) {
        // Only a successful write ends the run of failures; creating a folder does not.
        failing_ = false;
        OnWritten.Raise(full);
        return true;
    }
    return Failed("write of '" + full.string() + "' failed: " + error);
}

bool PrivateFiles::Failed(const std::string& error) {
    // Each failed write is its own loss, so each is logged; the player is told once per run.
    log_.Error(std::string(kPrefix) + error);
    // The flag is set before raising, so a listener whose own write fails does not raise the event
    // again.
    if (!failing_) {
        failing_ = true;
        OnWriteFailed.Raise(error);
    }
    return false;
}

bool PrivateFiles::Exists(const std::filesystem::path& path) const {
    std::filesystem::path full;
    if (!Resolve(path, full)) return false;
    std::error_code ec;
    // An error while asking also reads as not existing.
    return std::filesystem::exists(full, ec);
}

bool PrivateFiles::CreateDirectories(const std::filesystem::path& path) {
    std::filesystem::path full;
    if (!Resolve(path, full)) return false;
    std::error_code ec;
    std::filesystem::create_directories(full, ec);
    // The error code decides, because create_directories also returns false for a folder that
    // already exists.
    if (!ec) return true;
    return Failed("cannot create folder '" + full.string() + "': " + ec.message());
}

}  // namespace farm
