/*
 * Records from a capture backend into an AudioClip that the caller already holds while it fills.
 * Start checks the request, opens the device and sets up the state; BeginFrame then looks for a
 * permission change and pumps the waiting samples into the clip. Recording ends through Stop,
 * whether asked for by End or Quit or caused by a refusal, a read error or a full one-shot clip.
 * The clip, device name and position describe a recording only while recording_ is true.
 */
#include <algorithm>

#include "platform/audio.h"
#include "platform/engine.h"

namespace farm {

namespace {
constexpr const char* kClipName = "Microphone";
}

const char* PermissionName(MicrophonePermission permission) {
    switch (permission) {
        case MicrophonePermission::NotAsked:
            return "not asked";
        case MicrophonePermission::Pending:
            return "pending";
        case MicrophonePermission::Granted:
            return "granted";
        case MicrophonePermission::Denied:
            return "denied";
    }
    return "unknown";
}

// permission() reads backend_, so backend_ has to be initialised before seenPermission_. Starting
// from the current answer means only later changes are logged.
Microphone::Microphone(std::shared_ptr<CaptureBackend> backend, Log& log)
    : backend_(std::move(backend)), log_(log), seenPermission_(permission()) {}

Microphone::~Microphone() {
    Stop();
}

// Start asks through here too, so a start attempted after a refusal also raises refusedAsks_ and
// then finds an empty list.
std::vector<std::string> Microphone::devices() {
    if (!backend_) return {};
    if (backend_->permission() == MicrophonePermission::Denied) {
        ++refusedAsks_;
        return {};
    }
    return backend_->ListDevices();
}

// Without a backend the answer is Granted, so that case shows up as having no devices, not as a
// refusal.
MicrophonePermission Microphone::permission() const {
    return backend_ ? backend_->permission() : MicrophonePermission::Granted;
}

void Microphone::WatchPermission() {
    const MicrophonePermission now = permission();
    if (now == seenPermission_) return;
    seenPermission_ = now;
    log_.Info(std::string("Microphone: permission ") + PermissionName(now));
    if (now == MicrophonePermission::Denied && recording_) {
        log_.Warning("Microphone: the player refused the microphone; recording ended");
        Stop();
        // Stop leaves this flag alone; it stays set until a later Start gets as far as opening a
        // device.
        endedByRefusal_ = true;
    }
}

// The checks and the clip's creation come before Stop, so a request refused there leaves a running
// recording untouched. Once Stop has run, a failed Open leaves nothing recording.
std::shared_ptr<AudioClip> Microphone::Start(const std::string& device, bool loop, int lengthSec,
                                             int frequency) {
    if (lengthSec <= 0 || lengthSec > kMaxLengthSeconds || frequency <= 0 ||
        frequency > AudioClip::kMaxFrequency) {
        log_.Warning("Microphone: cannot record " + std::to_string(lengthSec) + " s at " +
                     std::to_string(frequency) + " Hz");
        return nullptr;
    }
    std::vector<std::string> list = devices();
    if (list.empty()) {
        log_.Warning("Microphone: no capture device");
        return nullptr;
    }
    const std::string name = device.empty() ? list.front() : device;
    if (std::find(list.begin(), list.end(), name) == list.end()) {
        log_.Warning("Microphone: no capture device named \"" + name + "\"");
        return nullptr;
    }
    auto clip = AudioClip::Create(kClipName, lengthSec * frequency, 1, frequency);
    if (!clip) {
        log_.Warning("Microphone: " + std::to_string(lengthSec) + " s at " +
                     std::to_string(frequency) + " Hz is too long for a clip");
        return nullptr;
    }
    Stop();
    endedByRefusal_ = false;
    if (!backend_->Open(name, frequency)) {
        std::string why = backend_->lastError();
        log_.Warning("Microphone: could not open \"" + name + "\"" +
                     (why.empty() ? "" : ": " + why));
        return nullptr;
    }
    // A quarter second per read: a normal frame needs one read, a stalled one a few.
    const size_t scratch = std::max<size_t>(256, static_cast<size_t>(frequency) / 4);
    // The buffer only grows: 44100 Hz needs 11025 samples, and a later recording at a lower rate
    // keeps that room.
    if (scratch_.size() < scratch) scratch_.resize(scratch);
    clip_ = clip;
    device_ = name;
    loop_ = loop;
    position_ = 0;
    recording_ = true;
    return clip;
}

bool Microphone::Matches(const std::string& device) const {
    return device.empty() || device == device_;
}

int Microphone::GetPosition(const std::string& device) const {
    return recording_ && Matches(device) ? position_ : 0;
}

bool Microphone::IsRecording(const std::string& device) const {
    return recording_ && Matches(device);
}

void Microphone::End(const std::string& device) {
    if (recording_ && Matches(device)) Stop();
}

// Can be called repeatedly, as Quit and then the destructor do: the backend is closed only if a
// recording was running. Only this object's hold on the clip is dropped, so the caller's clip
// keeps its samples. Callers that log device_ must do so before this clears it.
void Microphone::Stop() {
    if (recording_ && backend_) backend_->Close();
    recording_ = false;
    position_ = 0;
    clip_.reset();
    device_.clear();
}

// Permission is checked first so that a refusal ends the recording before more samples are read.
void Microphone::BeginFrame(Engine& engine) {
    WatchPermission();
    Pump(engine.time().unscaledDeltaTime);
}

void Microphone::Quit(Engine&) {
    Stop();
}

// Reads until the backend returns less than a full buffer, which means it has no more for now. A
// negative count is a failure and ends the recording.
void Microphone::Pump(double frameSeconds) {
    const int room = static_cast<int>(scratch_.size());
    while (recording_) {
        const int got = backend_->Read(scratch_.data(), room, frameSeconds);
        // The frame's time is passed with the first read only, so further reads in the same frame
        // don't count it again.
        frameSeconds = 0;
        if (got < 0) {
            log_.Warning("Microphone: \"" + device_ + "\" stopped delivering; recording ended");
            Stop();
            return;
        }
        if (got == 0) return;
        // Until the player answers, a browser delivers placeholder silence, not the room.
        if (backend_->permission() == MicrophonePermission::Pending) {
            // These samples are read and dropped, so position_ stays where it is.
            if (got < room) return;
            continue;
        }
        if (!Append(scratch_.data(), std::min(got, room))) {
            Stop();  // a one-shot clip is full
            return;
        }
        if (got < room) return;
    }
}

// Returns false as soon as a one-shot clip is full, dropping what is left. A looping clip wraps:
// with 100 samples, position 90 and 25 new frames, 10 go to the end, 15 to the start, and the
// position becomes 15.
bool Microphone::Append(const float* frames, int count) {
    std::span<float> data = clip_->data();
    const int n = clip_->samples();
    while (count > 0) {
        const int k = std::min(count, n - position_);
        std::copy_n(frames, k, data.begin() + position_);
        position_ += k;
        frames += k;
        count -= k;
        if (position_ >= n) {
            if (!loop_) return false;
            position_ = 0;
        }
    }
    return true;
}

}  // namespace farm
