#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "engine/audio_voices.h"
#include "platform/audio.h"
#include "platform/engine.h"

namespace farm {

namespace {
constexpr int kFallbackRate = 48000;
constexpr int kFallbackChannels = 2;
// How long a full queue is waited for before a command is dropped: the device drains it every
// buffer, so only a device that stopped calling back makes it wait that long.
constexpr auto kFullQueueWait = std::chrono::milliseconds(200);
}  // namespace

/// The frame thread's side of a voice.
struct AudioMixer::Slot {
    enum class State : uint8_t { Free, Playing, Releasing };
    State state = State::Free;
    uint32_t generation = 0;
    AudioSource* owner = nullptr;
    std::shared_ptr<AudioClip> clip;  // alive while the voice may read it
    uint64_t syncAfter = 0;  // positions count once this command (the last Start or Seek) is taken
    uint64_t releaseAt = 0;  // the Stop that let the voice go
};

AudioMixer::AudioMixer(std::shared_ptr<AudioOutput> output)
    : output_(std::move(output)), slots_(new Slot[kMaxVoices]) {
    rate_ = output_ ? output_->sampleRate() : 0;
    channels_ = output_ ? output_->channels() : 0;
    if (rate_ <= 0 || rate_ > AudioClip::kMaxFrequency) rate_ = kFallbackRate;
    if (channels_ <= 0 || channels_ > AudioClip::kMaxChannels) channels_ = kFallbackChannels;
    voices_ = std::make_unique<AudioVoices>(rate_, channels_);
    sources_.reserve(64);
    pulling_ = output_ && output_->Attach(voices_.get());
}

AudioMixer::~AudioMixer() {
    if (pulling_) output_->Detach();
    pulling_ = false;
    for (AudioSource* s : sources_) {
        s->mixer_ = nullptr;
        s->mixerIndex_ = -1;
        s->voice_ = -1;
    }
}

int64_t AudioMixer::framesProduced() const {
    return voices_->framesRendered();
}

int AudioMixer::voicesInUse() const {
    int n = 0;
    for (int i = 0; i < kMaxVoices; ++i) n += slots_[i].state != Slot::State::Free;
    return n;
}

void AudioMixer::Register(AudioSource& s) {
    if (s.mixer_ == this) return;
    s.mixer_ = this;
    s.mixerIndex_ = static_cast<int>(sources_.size());
    sources_.push_back(&s);
}

void AudioMixer::Unregister(AudioSource& s) {
    if (s.mixer_ != this) return;
    StopVoice(s);
    const int i = s.mixerIndex_;
    sources_[i] = sources_.back();
    sources_[i]->mixerIndex_ = i;
    sources_.pop_back();
    s.mixer_ = nullptr;
    s.mixerIndex_ = -1;
}

void AudioMixer::Adopt(Engine& engine) {
    adopted_ = true;
    std::vector<AudioSource*> found;
    engine.FindAll(found);
    for (AudioSource* s : found) {
        if (!s->isActiveAndEnabled() || s->mixer_) continue;
        Register(*s);
        if (s->playing_ || s->paused_) StartVoice(*s);
    }
}

// Sends one command; commands are never lost, so a full queue is waited for (a queued device is
// drained right here, this thread being its renderer).
static bool Send(AudioVoices& voices, bool pulling, const VoiceCommand& c, Log& log, bool& warned) {
    if (voices.TrySend(c)) return true;
    if (!pulling) {
        voices.ApplyPending();
        return voices.TrySend(c);
    }
    const auto until = std::chrono::steady_clock::now() + kFullQueueWait;
    while (std::chrono::steady_clock::now() < until) {
        std::this_thread::yield();
        if (voices.TrySend(c)) return true;
    }
    if (!warned) log.Error("Audio: the sound device stopped taking commands; sounds are dropped");
    warned = true;
    return false;
}

void AudioMixer::StartVoice(AudioSource& s) {
    if (!s.clip_) return;
    int index = s.voice_;
    for (int pass = 0; pass < 2 && index < 0; ++pass) {
        if (pass == 1) {
            // Free the voices let go since the last frame: a queued device's commands are
            // taken right here.
            if (!pulling_) voices_->ApplyPending();
            Sync();
        }
        for (int i = 0; i < kMaxVoices && index < 0; ++i)
            if (slots_[i].state == Slot::State::Free) index = i;
    }
    if (index < 0) {
        if (!warnedFull_)
            s.engine().log().Warning("Audio: more than " + std::to_string(kMaxVoices) +
                                     " sounds at once; the rest play silently");
        warnedFull_ = true;
        return;
    }
    Slot& slot = slots_[index];
    slot.state = Slot::State::Playing;
    slot.owner = &s;
    if (slot.clip != s.clip_) slot.clip = s.clip_;
    slot.generation = nextGeneration_++;
    if (nextGeneration_ == 0) nextGeneration_ = 1;  // 0 means "never ended"
    s.voice_ = index;
    s.sentVolume_ = s.volume_;
    s.sentMute_ = s.mute;
    s.sentLoop_ = s.loop;
    s.sentDucksOthers_ = s.ducksOthers;
    s.sentDuckedVolume_ = s.duckedVolume;
    VoiceCommand c{.kind = VoiceCommand::Kind::Start,
                   .voice = static_cast<uint16_t>(index),
                   .generation = slot.generation,
                   .clip = slot.clip.get(),
                   .position = s.position_,
                   .volume = s.volume_,
                   .mute = s.mute,
                   .loop = s.loop,
                   .ducksOthers = s.ducksOthers,
                   .duckedVolume = s.duckedVolume};
    bool full = false;
    if (!Send(*voices_, pulling_, c, s.engine().log(), full)) {
        slot = Slot{};
        s.voice_ = -1;
        return;
    }
    slot.syncAfter = voices_->sent();
    if (s.paused_) SendPause(s, true);
}

void AudioMixer::StopVoice(AudioSource& s) {
    if (s.voice_ < 0) return;
    Slot& slot = slots_[s.voice_];
    s.voice_ = -1;
    slot.owner = nullptr;
    bool full = false;
    VoiceCommand c{.kind = VoiceCommand::Kind::Stop,
                   .voice = static_cast<uint16_t>(&slot - slots_.get()),
                   .generation = slot.generation};
    if (!Send(*voices_, pulling_, c, s.engine().log(), full)) {
        // The device is not rendering: nothing reads the clip, but keep it rather than guess.
        slot.state = Slot::State::Releasing;
        slot.releaseAt = UINT64_MAX;
        return;
    }
    slot.state = Slot::State::Releasing;
    slot.releaseAt = voices_->sent();
}

void AudioMixer::SendPause(AudioSource& s, bool paused) {
    if (s.voice_ < 0) return;
    bool full = false;
    Send(*voices_, pulling_,
         VoiceCommand{.kind = paused ? VoiceCommand::Kind::Pause : VoiceCommand::Kind::Resume,
                      .voice = static_cast<uint16_t>(s.voice_),
                      .generation = slots_[s.voice_].generation},
         s.engine().log(), full);
}

void AudioMixer::SendSeek(AudioSource& s) {
    if (s.voice_ < 0) return;
    bool full = false;
    if (Send(*voices_, pulling_,
             VoiceCommand{.kind = VoiceCommand::Kind::Seek,
                          .voice = static_cast<uint16_t>(s.voice_),
                          .generation = slots_[s.voice_].generation,
                          .position = s.position_},
             s.engine().log(), full))
        slots_[s.voice_].syncAfter = voices_->sent();
}

void AudioMixer::SendSettings(AudioSource& s) {
    if (s.voice_ < 0) return;
    s.sentVolume_ = s.volume_;
    s.sentMute_ = s.mute;
    s.sentLoop_ = s.loop;
    s.sentDucksOthers_ = s.ducksOthers;
    s.sentDuckedVolume_ = s.duckedVolume;
    bool full = false;
    Send(*voices_, pulling_,
         VoiceCommand{.kind = VoiceCommand::Kind::Settings,
                      .voice = static_cast<uint16_t>(s.voice_),
                      .generation = slots_[s.voice_].generation,
                      .volume = s.volume_,
                      .mute = s.mute,
                      .loop = s.loop,
                      .ducksOthers = s.ducksOthers,
                      .duckedVolume = s.duckedVolume},
         s.engine().log(), full);
}

void AudioMixer::PushSettings() {
    // mute, loop and the ducking are plain fields: a change is seen here, once a frame.
    for (int i = 0; i < kMaxVoices; ++i) {
        Slot& slot = slots_[i];
        if (slot.state != Slot::State::Playing) continue;
        AudioSource& s = *slot.owner;
        if (s.mute != s.sentMute_ || s.loop != s.sentLoop_ || s.volume_ != s.sentVolume_ ||
            s.ducksOthers != s.sentDucksOthers_ || s.duckedVolume != s.sentDuckedVolume_)
            SendSettings(s);
    }
}

void AudioMixer::Sync() {
    const uint64_t applied = voices_->applied();
    for (int i = 0; i < kMaxVoices; ++i) {
        Slot& slot = slots_[i];
        if (slot.state == Slot::State::Free) continue;
        if (slot.state == Slot::State::Releasing) {
            if (applied >= slot.releaseAt) slot = Slot{};
            continue;
        }
        AudioSource& s = *slot.owner;
        if (voices_->endedGeneration(i) == slot.generation) {
            s.playing_ = false;
            s.paused_ = false;
            s.position_ = 0;
            s.voice_ = -1;
            slot = Slot{};
        } else if (applied >= slot.syncAfter) {
            s.position_ = voices_->position(i);
        }
    }
}

void AudioMixer::BeginFrame(Engine& engine) {
    if (!adopted_) Adopt(engine);
    if (pulling_) Sync();
}

int AudioMixer::FramesFor(double seconds) {
    if (!(seconds > 0)) seconds = 0;
    carry_ += seconds * rate_;
    const double whole = std::floor(carry_);
    carry_ -= whole;
    int frames = static_cast<int>(whole);
    if (!output_ || pulling_) return frames;
    const int queued = output_->QueuedFrames();
    // The device plays at its own clock; frame time drifts from it. Too much queued: let it
    // drain. Nearly dry (start-up, a stalled frame): fill up to the target at once.
    if (queued > kHighLatencySeconds * rate_) return 0;
    if (queued < kLowLatencySeconds * rate_)
        frames += static_cast<int>(kTargetLatencySeconds * rate_) - std::max(queued, 0);
    return frames;
}

void AudioMixer::Produce(Engine&, int frames) {
    PushSettings();
    if (frames <= 0 || pulling_) {
        Sync();
        return;
    }
    const size_t values = static_cast<size_t>(frames) * static_cast<size_t>(channels_);
    // Frame times wobble round their mean (801 frames where 800 is usual): room to spare, so
    // that a steady game grows the buffer once, not again many minutes in.
    if (mix_.size() < values) mix_.resize(values + values / 2);
    voices_->Render(mix_.data(), frames);
    if (output_) output_->Queue(mix_.data(), frames);
    Sync();
}

void AudioMixer::EndFrame(Engine& engine) {
    if (!adopted_) Adopt(engine);
    if (pulling_) {
        PushSettings();
        Sync();
        return;
    }
    Produce(engine, FramesFor(engine.time().unscaledDeltaTime));
}

void AudioMixer::ReleaseDevices(Engine&) {
    if (output_) output_->Close();
}

void AudioMixer::Quit(Engine&) {
    // The device stops asking; from here on this thread takes the commands itself.
    if (pulling_) output_->Detach();
    pulling_ = false;
}

}  // namespace farm
