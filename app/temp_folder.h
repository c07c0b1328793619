#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it on
// destruction: the data folder of a scripted run that was given none.
#include <filesystem>
#include <string>

namespace farm {

class TempFolder {
  public:
    /// Creates "<tmp>/<prefix>XXXXXX"; path() is empty when that failed (see error()).
    explicit TempFolder(const std::string& prefix);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    const std::string& error() const { return error_; }

  private:
    std::filesystem::path path_;
    std::string error_;
};

}  // namespace farm
