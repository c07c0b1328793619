#pragma once
// The mixer's voices and the queue that drives them. The frame thread is the only producer of
// commands and the only reader of the feedback; whatever renders (the device's thread, or the
// frame thread for a queued device) is the only consumer and owns the voices' state.
#if defined(__SANITIZE_THREAD__) && !defined(AE_TSAN_ANNOTATE_RELEASE)
// The queue orders its slots with fences, which the thread sanitizer does not see; it annotates
// them itself only where __has_feature exists (clang), so give GCC's sanitizer the same hints.
extern "C" void AnnotateHappensBefore(const char*, int, void*);
extern "C" void AnnotateHappensAfter(const char*, int, void*);
namespace farm {
inline int queueOrder;
}
#define AE_TSAN_ANNOTATE_RELEASE() AnnotateHappensBefore(__FILE__, __LINE__, &::farm::queueOrder)
#define AE_TSAN_ANNOTATE_ACQUIRE() AnnotateHappensAfter(__FILE__, __LINE__, &::farm::queueOrder)
#endif
#include <readerwriterqueue/readerwriterqueue.h>

#include <array>
#include <atomic>
#include <cstdint>

#include "platform/audio.h"

namespace farm {

struct VoiceCommand {
    enum class Kind : uint8_t { Start, Stop, Settings, Seek, Pause, Resume };
    Kind kind = Kind::Stop;
    uint16_t voice = 0;
    uint32_t generation = 0;  // a new one for every Start: commands for an older one are stale
    const AudioClip* clip = nullptr;  // kept alive by the frame thread until the voice lets go
    double position = 0;              // clip frames, for Start and Seek
    float volume = 1;
    bool mute = false;
    bool loop = false;
    bool ducksOthers = false;
    float duckedVolume = 1;
};

class AudioVoices final : public AudioRenderer {
  public:
    static constexpr int kVoices = AudioMixer::kMaxVoices;
    /// Commands waiting at once; far more than a frame sends.
    static constexpr size_t kQueueCapacity = 4096;
    /// Seconds the ducked sources take to fade down once a voice sounds, and back up after.
    static constexpr double kDuckAttackSeconds = 0.08;
    static constexpr double kDuckReleaseSeconds = 0.45;

    AudioVoices(int rate, int channels);

    // --- frame thread ---
    /// False, sending nothing, when the queue is full.
    bool TrySend(const VoiceCommand& c);
    /// Commands sent so far; the n-th command sent is number n.
    uint64_t sent() const { return sent_; }
    /// Commands the voices have taken so far. A voice let go by a command no later than this one
    /// no longer reads its clip.
    uint64_t applied() const { return applied_.load(std::memory_order_acquire); }
    /// The voice's position as last rendered (or as set by its latest Start or Seek once applied).
    double position(int voice) const {
        return feedback_[voice].position.load(std::memory_order_relaxed);
    }
    /// The generation of the voice's last one-shot that ran to its end.
    uint32_t endedGeneration(int voice) const {
        return feedback_[voice].ended.load(std::memory_order_acquire);
    }
    int64_t framesRendered() const { return rendered_.load(std::memory_order_relaxed); }
    /// How far the ducked sources are down, 0 (not at all) to 1 (at their ducked volume), as
    /// last rendered.
    float duck() const { return duckShown_.load(std::memory_order_relaxed); }

    // --- rendering thread ---
    /// Takes every waiting command, then mixes `frames` frames of the playing voices into `out`
    /// (overwritten, clamped to -1..1). `out` may be null when `frames` is 0.
    void Render(float* out, int frames) override;
    /// Takes every waiting command without mixing.
    void ApplyPending();

  private:
    struct Voice {
        const AudioClip* clip = nullptr;
        double position = 0;
        uint32_t generation = 0;
        float volume = 1;
        bool mute = false;
        bool loop = false;
        bool paused = false;
        bool ducksOthers = false;
        float duckedVolume = 1;
    };
    struct alignas(64) Feedback {
        std::atomic<double> position{0};
        std::atomic<uint32_t> ended{0};
    };

    void Apply(const VoiceCommand& c);
    /// Adds the voice into `out` at a volume going from `from` to `to` over the frames, and moves
    /// it on; false once a one-shot has ended.
    bool Mix(Voice& v, float* out, int frames, float from, float to);
    /// Moves the voice on by `clipFrames`; false once a one-shot has ended.
    static bool MoveBy(Voice& v, double clipFrames);
    void End(int index);

    int rate_;
    int channels_;
    moodycamel::ReaderWriterQueue<VoiceCommand> commands_;
    uint64_t sent_ = 0;                    // frame thread
    uint64_t taken_ = 0;                   // rendering thread
    std::array<Voice, kVoices> voices_{};  // rendering thread
    std::array<Feedback, kVoices> feedback_{};
    float duck_ = 0;  // rendering thread
    std::atomic<float> duckShown_{0};
    alignas(64) std::atomic<uint64_t> applied_{0};
    std::atomic<int64_t> rendered_{0};
};

}  // namespace farm
