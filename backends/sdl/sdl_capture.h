#pragma once
// Microphones through SDL capture devices, drained every frame from the main thread.
#include <cstdint>
#include <string>
#include <vector>

#include "backends/sdl/sdl_audio_subsystem.h"
#include "platform/audio.h"

namespace farm {

class SdlCapture final : public CaptureBackend {
  public:
    /// Starts SDL's audio; when that fails there are no devices and lastError() says why.
    /// `bufferFrames`: the device's buffer, in frames (SDL may scale it to the device's rate).
    explicit SdlCapture(int bufferFrames = 512);
    ~SdlCapture() override;
    SdlCapture(const SdlCapture&) = delete;
    SdlCapture& operator=(const SdlCapture&) = delete;

    std::vector<std::string> ListDevices() override;
    /// Mono floats at `frequency`, converted by SDL from what the hardware gives.
    bool Open(const std::string& device, int frequency) override;
    int Read(float* out, int maxFrames, double frameSeconds) override;
    void Close() override;
    std::string lastError() const override { return error_; }

  private:
    SdlAudioSubsystem subsystem_;  // outlives the device: declared first
    int bufferFrames_;
    uint32_t device_ = 0;
    std::string error_;
};

}  // namespace farm
