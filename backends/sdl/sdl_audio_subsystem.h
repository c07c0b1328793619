#pragma once
// Holds SDL's audio subsystem up for the life of the object (SDL counts the holders).
#include <string>

namespace farm {

class SdlAudioSubsystem {
  public:
    SdlAudioSubsystem();
    ~SdlAudioSubsystem();
    SdlAudioSubsystem(const SdlAudioSubsystem&) = delete;
    SdlAudioSubsystem& operator=(const SdlAudioSubsystem&) = delete;

    bool ok() const { return ok_; }
    /// SDL's reason when the subsystem did not start.
    const std::string& error() const { return error_; }

  private:
    bool ok_ = false;
    std::string error_;
};

}  // namespace farm
