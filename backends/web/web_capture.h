#pragma once
// The page's microphone: SDL's capture (getUserMedia underneath), with the player's answer to
// the browser's question read from what the page's microphone script keeps.
#include "backends/sdl/sdl_capture.h"

namespace farm {

class WebCapture final : public CaptureBackend {
  public:
    /// "not asked", "pending", "granted" or "denied", as the page's script keeps it.
    MicrophonePermission permission() const override;
    std::vector<std::string> ListDevices() override { return sdl_.ListDevices(); }
    bool Open(const std::string& device, int frequency) override;
    int Read(float* out, int maxFrames, double frameSeconds) override {
        return sdl_.Read(out, maxFrames, frameSeconds);
    }
    /// Also stops the stream's tracks, which SDL only detaches: the browser's "recording"
    /// mark goes off with the recording.
    void Close() override;
    std::string lastError() const override { return sdl_.lastError(); }

  private:
    // A page's capture buffer is emptied on the main thread, between the frames the page draws:
    // at 512 frames (12 ms at 44.1 kHz) the browser drops whole buffers while a frame draws.
    // 8192 (0.19 s) keeps a voice whole in a headless browser drawing in software.
    SdlCapture sdl_{8192};
};

}  // namespace farm
