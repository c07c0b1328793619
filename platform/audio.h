#pragma once
// Audio as components see it: clips of float samples, sources that play them, the mixer that feeds
// the output device, and the microphone service that records into clips.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace farm {

/// A block of interleaved float samples with a rate; shared by the sources that play it.
class AudioClip {
  public:
    /// Largest clip: 32 Mi values (128 MiB), over five minutes of 48 kHz stereo.
    static constexpr int64_t kMaxValues = int64_t{1} << 25;
    static constexpr int kMaxChannels = 8;
    static constexpr int kMaxFrequency = 384000;

    /// A silent clip; nullptr for a non-positive or oversized length, channel count or rate.
    static std::shared_ptr<AudioClip> Create(std::string name, int lengthSamples, int channels,
                                             int frequency);

    const std::string& name() const { return name_; }
    /// Length in sample frames (one value per channel each).
    int samples() const { return samples_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    /// Length in seconds.
    float length() const { return static_cast<float>(samples_) / static_cast<float>(frequency_); }

    /// Copies interleaved values starting at frame `offsetSamples`, wrapping to the start past
    /// the end (a looping microphone clip is read across its seam). False, copying nothing, for an
    /// offset outside the clip or a request longer than the whole clip.
    bool GetData(std::span<float> out, int offsetSamples) const;
    /// Writes interleaved values from frame `offsetSamples` on, wrapping like GetData.
    bool SetData(std::span<const float> data, int offsetSamples);

    /// Every value, interleaved: the mixer reads and the microphone writes here directly.
    std::span<const float> data() const { return data_; }
    std::span<float> data() { return data_; }

  private:
    AudioClip(std::string name, int samples, int channels, int frequency);
    bool CheckRange(size_t count, int offsetSamples) const;

    std::string name_;
    int samples_;
    int channels_;
    int frequency_;
    std::vector<float> data_;
};

/// Plays a clip. The playback position follows the mixer (unscaled real time, not timeScale);
/// without a mixer the source moves its own position by frame time, so playback still ends.
class AudioSource : public Component {
  public:
    static constexpr const char* kTypeName = "AudioSource";
    /// Late in the frame: a source moving its own position does so after every other LateUpdate.
    static constexpr int kExecutionOrder = 10000;

    bool mute = false;  ///< silent, but the position moves on
    bool loop = false;
    bool playOnAwake = false;  ///< plays whenever it becomes enabled

    AudioSource() = default;
    /// A clone copies the settings and the clip, not the playback.
    AudioSource(const AudioSource& o);

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    /// A new clip stops playback and rewinds.
    void SetClip(std::shared_ptr<AudioClip> clip);
    float volume() const { return volume_; }
    /// Clamped to 0..1.
    void SetVolume(float volume);

    /// Starts from the current position; a playing source restarts from the start.
    void Play();
    /// Stops and rewinds.
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }

    /// Playback position in seconds.
    float time() const;
    void SetTime(float seconds);
    /// Playback position in sample frames of the clip.
    int timeSamples() const;
    /// Clamped to the clip; ignored without a clip.
    void SetTimeSamples(int frames);

    /// Adds `frames` frames at `deviceRate` into `out` (interleaved, `channels` wide) and moves the
    /// position on; stops at the clip's end unless looping. Called by the mixer.
    void MixInto(float* out, int frames, int channels, int deviceRate);
    /// Moves the position on by `seconds` without producing sound.
    void Advance(double seconds);

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

  private:
    void Ended();
    /// Moves the position on by `clipFrames`, wrapping or ending at the clip's end.
    void MoveBy(double clipFrames);

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1;
    double position_ = 0;  // in clip frames; fractional while resampling
    bool playing_ = false;
    bool paused_ = false;
};

/// The sound device as the mixer sees it: a queue of interleaved float frames.
class AudioOutput {
  public:
    virtual ~AudioOutput() = default;
    virtual int sampleRate() const = 0;
    virtual int channels() const = 0;
    /// Frames queued and not yet played.
    virtual int QueuedFrames() const = 0;
    virtual void Queue(const float* interleaved, int frames) = 0;
};

/// Mixes every playing source into the output once per frame (at the end of the frame).
class AudioMixer : public EngineSystem {
  public:
    /// The device queue is kept between these bounds; below the low one it is filled up to the
    /// target, above the high one a frame produces nothing.
    static constexpr double kTargetLatencySeconds = 0.075;
    static constexpr double kLowLatencySeconds = 0.04;
    static constexpr double kHighLatencySeconds = 0.15;

    /// A null output discards the sound but still moves playback on.
    explicit AudioMixer(std::shared_ptr<AudioOutput> output);

    void EndFrame(Engine& engine) override;

    /// How many frames a frame of `seconds` produces: the frame time at the device rate (the
    /// fraction carried to the next frame), corrected by the queue level. Updates the carry.
    int FramesFor(double seconds);
    /// Mixes `frames` frames of every playing source into the output.
    void Produce(Engine& engine, int frames);

    AudioOutput* output() const { return output_.get(); }
    int sampleRate() const { return rate_; }
    int channels() const { return channels_; }
    /// Frames produced so far (silence included).
    int64_t framesProduced() const { return produced_; }

  private:
    std::shared_ptr<AudioOutput> output_;
    int rate_;
    int channels_;
    double carry_ = 0;
    int64_t produced_ = 0;
    std::vector<float> mix_;  // grown once to the largest frame, never shrunk
    std::vector<AudioSource*> sources_;
};

/// A capture device as the microphone service sees it. One device is open at a time.
class CaptureBackend {
  public:
    virtual ~CaptureBackend() = default;
    virtual std::vector<std::string> ListDevices() = 0;
    /// Opens `device` (a name from ListDevices) delivering mono floats at `frequency`.
    virtual bool Open(const std::string& device, int frequency) = 0;
    /// Up to `maxFrames` mono frames captured since the last call; `frameSeconds` is the time
    /// since the previous call (0 for further calls within a frame). Negative: the device failed.
    virtual int Read(float* out, int maxFrames, double frameSeconds) = 0;
    virtual void Close() = 0;
    /// Why the last Open failed, when the device says.
    virtual std::string lastError() const { return {}; }
};

/// Records one capture device at a time into a mono clip, pulled once per frame.
/// An empty device name means the first device.
class Microphone : public EngineSystem {
  public:
    /// The longest recording a clip may hold.
    static constexpr int kMaxLengthSeconds = 3600;

    /// A null backend: a machine without microphones.
    Microphone(std::shared_ptr<CaptureBackend> backend, Log& log);
    ~Microphone() override;
    Microphone(const Microphone&) = delete;
    Microphone& operator=(const Microphone&) = delete;

    std::vector<std::string> devices();
    /// Starts recording into a new clip of `lengthSec` seconds, ending any running recording.
    /// nullptr (and a log line) when there is no such device or it does not open.
    std::shared_ptr<AudioClip> Start(const std::string& device, bool loop, int lengthSec,
                                     int frequency);
    /// The write position in frames; 0 when `device` is not recording.
    int GetPosition(const std::string& device) const;
    bool IsRecording(const std::string& device) const;
    void End(const std::string& device);

    void BeginFrame(Engine& engine) override;
    void Quit(Engine& engine) override;

    /// Pulls what the device delivered during `frameSeconds` into the clip.
    void Pump(double frameSeconds);

  private:
    bool Matches(const std::string& device) const;
    /// Writes captured frames at the write position; false once a one-shot clip is full.
    bool Append(const float* frames, int count);
    void Stop();

    std::shared_ptr<CaptureBackend> backend_;
    Log& log_;
    std::shared_ptr<AudioClip> clip_;
    std::string device_;  // the device recording, by its listed name
    bool recording_ = false;
    bool loop_ = false;
    int position_ = 0;
    std::vector<float> scratch_;  // sized at Start
};

}  // namespace farm
