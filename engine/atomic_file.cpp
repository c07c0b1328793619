#include "engine/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <system_error>
#include <utility>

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

// What the seam says about a step: run it, fail it with `err`, or stop as a killed process.
enum class Go { Run, Fail, Stop };

Go Ask(const ReplaceFault& fault, ReplaceStep step, int& err) {
    err = fault ? fault(step) : 0;
    if (err == kStopHere) return Go::Stop;
    return err == 0 ? Go::Run : Go::Fail;
}

// A folder whose file system keeps one name per file (FAT, some FUSE mounts) refuses link(2)
// with one of these.
bool NoHardLinks(int err) {
    return err == EPERM || err == EOPNOTSUPP || err == ENOTSUP || err == EMLINK || err == EXDEV;
}

// The old version's bytes under `to`, durably: the stand-in for a second name.
bool CopyDurably(const std::filesystem::path& from, const std::filesystem::path& to,
                 std::string& error) {
    std::vector<uint8_t> bytes;
    if (ReadAll(from, UINT64_MAX, bytes, error) != ReadResult::Ok) {
        if (error.empty()) error = "cannot copy '" + from.string() + "': it is gone";
        return false;
    }
    return WriteDurably(to, bytes, error);
}

enum class Placed { Done, Failed, Stopped };

// Gives the old version the backup's name too. The backup is replaced by a rename, so a kill
// leaves the previous backup or the new one, and the file keeps its name throughout.
Placed PlaceBackup(const BackedUpFile& files, const ReplaceFault& fault, std::string& error) {
    int err = 0;
    Go go = Ask(fault, ReplaceStep::LinkBackup, err);
    if (go == Go::Stop) return Placed::Stopped;
    // A name left by a killed save would make link(2) fail.
    ::unlink(files.backupTemp.c_str());
    if (go == Go::Run && ::link(files.file.c_str(), files.backupTemp.c_str()) != 0) err = errno;
    if (err != 0) {
        if (!NoHardLinks(err)) {
            error = Describe("cannot link", files.file, err) + " to '" + files.backupTemp.string() +
                    "'";
            return Placed::Failed;
        }
        if (!CopyDurably(files.file, files.backupTemp, error)) return Placed::Failed;
    }
    go = Ask(fault, ReplaceStep::PlaceBackup, err);
    if (go == Go::Stop) return Placed::Stopped;
    if (go == Go::Fail) {
        error = Describe("cannot rename", files.backupTemp, err);
        return Placed::Failed;
    }
    if (!Rename(files.backupTemp, files.backup, error)) return Placed::Failed;
    // Renaming one name of a file onto another of its names (left by a save killed after this
    // point) removes nothing: the spare name goes here.
    ::unlink(files.backupTemp.c_str());
    return Placed::Done;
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

BackedUpFile::BackedUpFile(std::filesystem::path fileIn, std::filesystem::path backupIn)
    : file(std::move(fileIn)),
      backup(std::move(backupIn)),
      temp(TempSibling(file)),
      backupTemp(TempSibling(backup)),
      folder(FolderOf(file)) {}

bool ReplaceKeepingBackup(const BackedUpFile& files, std::span<const uint8_t> bytes,
                          bool& fileIsGood, std::string& error, const ReplaceFault& fault) {
    std::error_code ec;
    std::filesystem::create_directories(files.folder, ec);
    if (ec) {
        error = "cannot create folder '" + files.folder.string() + "': " + ec.message();
        return false;
    }
    int err = 0;
    Go go = Ask(fault, ReplaceStep::WriteTemp, err);
    if (go == Go::Stop) return false;
    if (go == Go::Fail) {
        error = Describe("cannot write", files.temp, err);
        return false;
    }
    if (!WriteDurably(files.temp, bytes, error)) return false;
    // A file that did not load (kept in place when it could not be set aside) is no backup.
    if (fileIsGood && std::filesystem::is_regular_file(files.file, ec)) {
        const Placed placed = PlaceBackup(files, fault, error);
        if (placed == Placed::Stopped) return false;
        if (placed == Placed::Failed) {
            ::unlink(files.backupTemp.c_str());
            ::unlink(files.temp.c_str());
            return false;
        }
    }
    go = Ask(fault, ReplaceStep::ReplaceFile, err);
    if (go == Go::Stop) return false;
    if (go == Go::Fail) {
        error = Describe("cannot rename", files.temp, err);
    }
    if (go == Go::Fail || !Rename(files.temp, files.file, error)) {
        ::unlink(files.temp.c_str());
        return false;
    }
    fileIsGood = true;
    go = Ask(fault, ReplaceStep::SyncFolder, err);
    if (go == Go::Stop) return false;
    if (go == Go::Fail) {
        error = Describe("cannot fsync folder", files.folder, err);
        return false;
    }
    return SyncFolder(files.folder, error);
}

}  // namespace farm::file_io
