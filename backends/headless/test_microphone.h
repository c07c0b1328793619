#pragma once
// The microphone of headless runs: no device, silence, or a recording played once per opening.
// Every frame delivers exactly its frame time of samples, so runs are repeatable.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"

namespace farm {

class TestMicrophone final : public CaptureBackend {
  public:
    static constexpr const char* kDeviceName = "Test Microphone";
    enum class Mode { None, Silence, Samples };

    /// Starts with one device that hears silence.
    TestMicrophone() = default;

    /// No device at all; an open device fails on its next read (unplugged).
    void SetNone();
    void FeedSilence();
    /// Mono samples at `rate`, heard once from their start at every opening, then silence.
    /// Fed while open, they start at once. False (and silence) for an empty feed or a bad rate.
    bool FeedSamples(std::vector<float> mono, int rate);
    /// A WAV file's samples (channels averaged) as FeedSamples; false with `error` when unreadable.
    bool FeedWav(const std::string& path, std::string& error);

    /// Times delivery by this clock instead of the frame time: a device hears nothing from before
    /// it was opened, even when it opens in the middle of a frame.
    void UseClock(std::shared_ptr<Clock> clock) { clock_ = std::move(clock); }

    /// What the player answered, as a browser would report it (Granted at first).
    void SetPermission(MicrophonePermission permission) { permission_ = permission; }
    MicrophonePermission permission() const override { return permission_; }

    Mode mode() const { return mode_; }
    bool isOpen() const { return open_; }
    int openRate() const { return rate_; }

    std::vector<std::string> ListDevices() override;
    bool Open(const std::string& device, int frequency) override;
    int Read(float* out, int maxFrames, double frameSeconds) override;
    void Close() override;

  private:
    /// Puts the feed, at the open rate, back at its start.
    void Rewind();

    Mode mode_ = Mode::Silence;
    std::vector<float> feed_;
    int feedRate_ = 0;
    std::vector<float> playing_;  // the feed resampled to the open rate
    size_t cursor_ = 0;
    bool open_ = false;
    int rate_ = 0;
    double pending_ = 0;  // frames due but not yet delivered
    std::shared_ptr<Clock> clock_;
    double lastRead_ = 0;  // clock time up to which frames were delivered
    MicrophonePermission permission_ = MicrophonePermission::Granted;
};

}  // namespace farm
