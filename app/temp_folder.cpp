/*
 * Makes a uniquely named folder with mkdtemp and deletes it on destruction; an empty path marks a
 * failed start and leaves the destructor nothing to remove.
 */
#include "app/temp_folder.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

namespace farm {

TempFolder::TempFolder(const std::string& prefix) {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) {
        error_ = "no temporary folder: " + ec.message();
        return;
    }
    std::string pattern = (base / (prefix + "XXXXXX")).string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    // mkdtemp rewrites the X's in place, so it needs a writable, terminated copy.
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) {
        error_ = "cannot create a folder in " + base.string() + ": " + std::strerror(errno);
        return;
    }
    path_ = buffer.data();
}

TempFolder::~TempFolder() {
    if (path_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace farm
