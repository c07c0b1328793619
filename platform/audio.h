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

class AudioMixer;

/// Plays a clip. With a mixer the sound is made by the mixer's voices (on the device's own thread
/// when the device pulls) and the position here follows what they played, read back once a frame;
/// without a mixer the source moves its own position by frame time (unscaled real time, not
/// timeScale), so playback still ends.
class AudioSource : public Component {
  public:
    static constexpr const char* kTypeName = "AudioSource";
    /// Late in the frame: a source moving its own position does so after every other LateUpdate.
    static constexpr int kExecutionOrder = 10000;

    bool mute = false;  ///< silent, but the position moves on
    bool loop = false;
    bool playOnAwake = false;  ///< plays whenever it becomes enabled
    /// A voice to be heard over the rest: while it sounds, the sources with a `duckedVolume`
    /// under 1 fade down to it, and back up once no such voice sounds.
    bool ducksOthers = false;
    /// The share of its volume this source keeps while a voice that ducks others sounds.
    float duckedVolume = 1;

    AudioSource() = default;
    /// A clone copies the settings and the clip, not the playback.
    AudioSource(const AudioSource& o);
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    /// A new clip stops playback and rewinds.
    void SetClip(std::shared_ptr<AudioClip> clip);
    float volume() const { return volume_; }
    /// Clamped to 0..1.
    void SetVolume(float volume);

    /// Starts from the current position; a playing source restarts from the start. The mixer
    /// hears of it at once: the sound starts with the device's next buffer.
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

    /// Moves the position on by `seconds` without producing sound (playback without a mixer).
    void Advance(double seconds);

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

  private:
    friend class AudioMixer;

    /// Moves the position on by `clipFrames`, wrapping or ending at the clip's end.
    void MoveBy(double clipFrames);

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1;
    double position_ = 0;  // in clip frames; fractional while resampling
    bool playing_ = false;
    bool paused_ = false;

    // Kept by the mixer this source is registered with while enabled.
    AudioMixer* mixer_ = nullptr;
    int mixerIndex_ = -1;   // place in the mixer's list of sources
    int voice_ = -1;        // the mixer's voice playing this source; -1 for none
    float sentVolume_ = 0;  // the settings the voice was last told
    bool sentMute_ = false;
    bool sentLoop_ = false;
    bool sentDucksOthers_ = false;
    float sentDuckedVolume_ = 1;
};

/// What a pulling device calls on its own thread for every buffer it plays.
class AudioRenderer {
  public:
    virtual ~AudioRenderer() = default;
    /// Fills `frames` interleaved frames of the device's channel count.
    virtual void Render(float* out, int frames) = 0;
};

/// The sound device as the mixer sees it. A pulling device asks a renderer for every buffer on
/// its own thread; any other device is a queue that the mixer fills once per frame.
class AudioOutput {
  public:
    virtual ~AudioOutput() = default;
    virtual int sampleRate() const = 0;
    virtual int channels() const = 0;
    /// A pulling device starts calling `renderer` (which outlives it or a Detach) and says true;
    /// a queued device says false and is fed through Queue.
    virtual bool Attach(AudioRenderer* /*renderer*/) { return false; }
    /// Once it returns, the renderer is not called again.
    virtual void Detach() {}
    /// Frames queued and not yet played.
    virtual int QueuedFrames() const = 0;
    virtual void Queue(const float* interleaved, int frames) = 0;
    /// Lets the device go for good (a pulling device's thread ends); nothing plays afterwards.
    virtual void Close() {}
};

class AudioVoices;

/// Plays the enabled sources' clips through the output. Sources register on enable and leave on
/// disable; each playing one has a voice, owned by whatever makes the sound: the device's thread
/// for a pulling device, so that a slow frame never starves it, else the frame thread at the end
/// of each frame, producing exactly the frame time (which keeps headless runs deterministic).
/// Sources tell their voices what to do through a lock-free queue and read back their positions.
class AudioMixer : public EngineSystem {
  public:
    /// A queued device is kept between these bounds; below the low one it is filled up to the
    /// target, above the high one a frame produces nothing.
    static constexpr double kTargetLatencySeconds = 0.075;
    static constexpr double kLowLatencySeconds = 0.04;
    static constexpr double kHighLatencySeconds = 0.15;
    /// Sources playing at once; a source beyond them plays silently, moving by frame time.
    static constexpr int kMaxVoices = 128;

    /// A null output discards the sound but still moves playback on.
    explicit AudioMixer(std::shared_ptr<AudioOutput> output);
    ~AudioMixer() override;
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    void BeginFrame(Engine& engine) override;
    void EndFrame(Engine& engine) override;
    void Quit(Engine& engine) override;
    void ReleaseDevices(Engine& engine) override;

    /// How many frames a frame of `seconds` produces for a queued device: the frame time at the
    /// device rate (the fraction carried to the next frame), corrected by the queue level.
    /// Updates the carry.
    int FramesFor(double seconds);
    /// Mixes `frames` frames of every playing source into a queued output (nothing for a
    /// pulling one, which mixes for itself).
    void Produce(Engine& engine, int frames);

    AudioOutput* output() const { return output_.get(); }
    int sampleRate() const { return rate_; }
    int channels() const { return channels_; }
    /// True when the device mixes on its own thread.
    bool pulling() const { return pulling_; }
    /// Frames mixed so far (silence included).
    int64_t framesProduced() const;
    /// Sources enabled and known to the mixer.
    int sourceCount() const { return static_cast<int>(sources_.size()); }
    /// Voices taken by playing or paused sources (and those being let go).
    int voicesInUse() const;

  private:
    friend class AudioSource;
    struct Slot;

    void Register(AudioSource& s);
    void Unregister(AudioSource& s);
    /// Gives `s` a voice (a new one, or its own restarted) playing from its position.
    void StartVoice(AudioSource& s);
    void StopVoice(AudioSource& s);
    void SendPause(AudioSource& s, bool paused);
    void SendSeek(AudioSource& s);
    void SendSettings(AudioSource& s);
    /// Brings voice settings up to date with the sources' public fields.
    void PushSettings();
    /// Reads back positions and ends, and frees the voices let go.
    void Sync();
    /// Registers the sources that were enabled before the mixer joined.
    void Adopt(Engine& engine);

    std::shared_ptr<AudioOutput> output_;
    int rate_;
    int channels_;
    bool pulling_ = false;
    bool adopted_ = false;
    double carry_ = 0;
    uint32_t nextGeneration_ = 1;
    bool warnedFull_ = false;
    std::unique_ptr<AudioVoices> voices_;
    std::unique_ptr<Slot[]> slots_;
    std::vector<float> mix_;  // grown once to the largest frame, never shrunk
    std::vector<AudioSource*> sources_;
};

/// Whether the player lets the game hear the microphone. A browser asks the first time a
/// recording opens the device and delivers nothing real while it waits for the answer; a
/// desktop never asks.
enum class MicrophonePermission {
    NotAsked,  ///< the player will be asked when a recording opens the device
    Pending,   ///< the player is being asked
    Granted,
    Denied,  ///< refused, or the browser found no microphone to give
};

/// "not asked", "pending", "granted", "denied": for log lines.
const char* PermissionName(MicrophonePermission permission);

/// A capture device as the microphone service sees it. One device is open at a time.
class CaptureBackend {
  public:
    virtual ~CaptureBackend() = default;
    /// Where the player's answer stands; hosts that never ask say Granted.
    virtual MicrophonePermission permission() const { return MicrophonePermission::Granted; }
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
/// An empty device name means the first device. While the player refuses the microphone there
/// are no devices, so every recording takes its no-microphone path; while he is being asked,
/// what the device delivers (a browser's placeholder silence) is not recorded.
class Microphone : public EngineSystem {
  public:
    /// The longest recording a clip may hold.
    static constexpr int kMaxLengthSeconds = 3600;

    /// A null backend: a machine without microphones.
    Microphone(std::shared_ptr<CaptureBackend> backend, Log& log);
    ~Microphone() override;
    Microphone(const Microphone&) = delete;
    Microphone& operator=(const Microphone&) = delete;

    /// The devices to record from; none while the permission is refused, and each such ask is
    /// counted in refusedAsks().
    std::vector<std::string> devices();
    /// Where the player's answer stands (Granted without a backend: nothing was refused).
    MicrophonePermission permission() const;
    /// How many times a recording asked for devices and was refused; a notice watches it to tell
    /// the player every time his press did nothing.
    int refusedAsks() const { return refusedAsks_; }
    /// True when the last recording ended because the player refused the microphone while it
    /// ran (the browser may ask again later, so the permission alone no longer says so); false
    /// again from the next Start.
    bool endedByRefusal() const { return endedByRefusal_; }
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
    /// Logs a change of the permission; a refusal ends a running recording.
    void WatchPermission();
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
    std::vector<float> scratch_;                                           // sized at Start
    MicrophonePermission seenPermission_ = MicrophonePermission::Granted;  // as last logged
    int refusedAsks_ = 0;
    bool endedByRefusal_ = false;
};

}  // namespace farm
