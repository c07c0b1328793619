#include "engine/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <system_error>

namespace farm::file_io {
namespace {

std::string Describe(std::string_view what, const std::filesystem::path& path, int err) {
    std::string text(what);
    text += " '";
    text += path.string();
    text += "': ";
    text += std::generic_category().message(err);
    return text;
}

// Owns a descriptor; Close reports the error close(2) may carry for delayed writes.
class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    bool Close() {
        const int rc = ::close(fd_);
        fd_ = -1;
        return rc == 0;
    }

  private:
    int fd_;
};

bool WriteLoop(int fd, std::span<const uint8_t> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

std::filesystem::path FolderOf(const std::filesystem::path& path) {
    std::filesystem::path folder = path.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

std::filesystem::path TempSibling(const std::filesystem::path& path) {
    std::filesystem::path temp = path;
    temp += ".tmp";
    return temp;
}

ReadResult ReadAll(const std::filesystem::path& path, uint64_t maxBytes, std::vector<uint8_t>& out,
                   std::string& error) {
    out.clear();
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.Valid()) {
        // ENOTDIR: a parent is a plain file, so nothing can be stored there either.
        if (errno == ENOENT || errno == ENOTDIR) return ReadResult::Missing;
        error = Describe("cannot open", path, errno);
        return ReadResult::Failed;
    }
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0) {
        error = Describe("cannot stat", path, errno);
        return ReadResult::Failed;
    }
    if (!S_ISREG(info.st_mode)) {
        error = "not a regular file '" + path.string() + "'";
        return ReadResult::Failed;
    }
    if (static_cast<uint64_t>(info.st_size) > maxBytes) {
        error =
            "file too large '" + path.string() + "' (" + std::to_string(info.st_size) + " bytes)";
        return ReadResult::Failed;
    }
    out.reserve(static_cast<size_t>(info.st_size));
    // Reads to end of file rather than trusting st_size: the file may change while it is read.
    uint8_t chunk[16384];
    for (;;) {
        const ssize_t n = ::read(fd.Get(), chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = Describe("cannot read", path, errno);
            out.clear();
            return ReadResult::Failed;
        }
        if (n == 0) break;
        if (out.size() + static_cast<size_t>(n) > maxBytes) {
            error = "file too large '" + path.string() + "'";
            out.clear();
            return ReadResult::Failed;
        }
        out.insert(out.end(), chunk, chunk + n);
    }
    return ReadResult::Ok;
}

bool WriteDurably(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                  std::string& error) {
    Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (!fd.Valid()) {
        error = Describe("cannot create", path, errno);
        return false;
    }
    bool ok = true;
    if (!WriteLoop(fd.Get(), bytes)) {
        error = Describe("cannot write", path, errno);
        ok = false;
    } else if (::fsync(fd.Get()) != 0) {
        error = Describe("cannot fsync", path, errno);
        ok = false;
    }
    if (!fd.Close() && ok) {
        error = Describe("cannot close", path, errno);
        ok = false;
    }
    if (!ok) ::unlink(path.c_str());
    return ok;
}

bool Rename(const std::filesystem::path& from, const std::filesystem::path& to,
            std::string& error) {
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    error = Describe("cannot rename", from, errno) + " to '" + to.string() + "'";
    return false;
}

bool SyncFolder(const std::filesystem::path& folder, std::string& error) {
    Fd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.Valid()) {
        error = Describe("cannot open folder", folder, errno);
        return false;
    }
    if (::fsync(fd.Get()) != 0) {
        error = Describe("cannot fsync folder", folder, errno);
        return false;
    }
    return true;
}

bool ReplaceAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                       std::string& error) {
    const std::filesystem::path folder = FolderOf(path);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = "cannot create folder '" + folder.string() + "': " + ec.message();
        return false;
    }
    const std::filesystem::path temp = TempSibling(path);
    if (!WriteDurably(temp, bytes, error)) return false;
    if (!Rename(temp, path, error)) {
        ::unlink(temp.c_str());
        return false;
    }
    return SyncFolder(folder, error);
}

}  // namespace farm::file_io
