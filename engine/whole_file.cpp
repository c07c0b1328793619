#include "engine/whole_file.h"

#include "engine/atomic_file.h"

namespace farm {

bool ReadWholeFile(const std::string& path, uint64_t maxBytes, std::vector<uint8_t>& bytes,
                   std::string& error) {
    switch (file_io::ReadAll(path, maxBytes, bytes, error)) {
        case file_io::ReadResult::Ok:
            return true;
        case file_io::ReadResult::Missing:
            error = "cannot open " + path + ": no such file";
            return false;
        case file_io::ReadResult::Failed:
            return false;
    }
    return false;
}

bool WriteWholeFileAtomic(const std::string& path, std::span<const uint8_t> bytes,
                          std::string& error) {
    // A tool's output goes where it was asked to; a missing folder is the user's typo, not ours to
    // make.
    std::error_code ec;
    if (!std::filesystem::is_directory(file_io::FolderOf(path), ec)) {
        error = "cannot write " + path + ": no such folder";
        return false;
    }
    return file_io::ReplaceAtomically(path, bytes, error);
}

}  // namespace farm
