#include "engine/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace farm {
namespace {

std::string Describe(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

// Closes the descriptor when the scope ends.
class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { Close(); }
    int Get() const { return fd_; }
    bool Close() {
        if (fd_ < 0) return true;
        const int rc = ::close(fd_);
        fd_ = -1;
        return rc == 0;
    }

  private:
    int fd_;
};

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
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

bool ReadWholeFile(const std::string& path, uint64_t maxBytes, std::vector<uint8_t>& bytes,
                   std::string& error) {
    bytes.clear();
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0) {
        error = Describe("cannot open", path);
        return false;
    }
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0) {
        error = Describe("cannot stat", path);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = "not a regular file: " + path;
        return false;
    }
    const auto size = static_cast<uint64_t>(st.st_size);
    if (size > maxBytes) {
        error = "file too large: " + path + " is " + std::to_string(size) + " bytes, at most " +
                std::to_string(maxBytes) + " are read";
        return false;
    }
    bytes.resize(static_cast<size_t>(size));
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd.Get(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = Describe("cannot read", path);
            bytes.clear();
            return false;
        }
        if (n == 0) break;  // the file shrank meanwhile: keep what is there
        done += static_cast<size_t>(n);
    }
    bytes.resize(done);
    return true;
}

bool WriteWholeFileAtomic(const std::string& path, std::span<const uint8_t> bytes,
                          std::string& error) {
    const std::filesystem::path target(path);
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    std::string temp = (folder / ("." + target.filename().string() + ".tmp-XXXXXX")).string();
    Fd fd(::mkstemp(temp.data()));
    if (fd.Get() < 0) {
        error = Describe("cannot create a temporary file for", path);
        return false;
    }
    auto fail = [&](const std::string& what) {
        error = Describe(what, path);
        fd.Close();
        ::unlink(temp.c_str());
        return false;
    };
    if (::fchmod(fd.Get(), 0644) != 0) return fail("cannot set permissions of");
    if (!WriteAll(fd.Get(), bytes)) return fail("cannot write");
    if (::fsync(fd.Get()) != 0) return fail("cannot flush");
    if (!fd.Close()) return fail("cannot close");
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail("cannot replace");
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() < 0 || ::fsync(dir.Get()) != 0) {
        error = Describe("cannot flush the folder of", path);
        return false;
    }
    return true;
}

}  // namespace farm
