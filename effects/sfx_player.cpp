#include "effects/sfx_player.h"

#include <algorithm>
#include <numeric>

#include "platform/operations.h"
#include "platform/time.h"

namespace farm {

void SfxPlayer::Declare(Declaration<SfxPlayer>& d) {
    d.Operation("Play", &SfxPlayer::Play);
    d.Operation("PlayUnlessOther", &SfxPlayer::PlayUnlessOther);
}

void SfxPlayer::PlayUnlessOther(Sound sound) {
    _deferred = sound;
    _deferredFrame = engine().time().frameCount;
}

void SfxPlayer::LateUpdate() {
    const int64_t frame = engine().time().frameCount;
    if (_deferredFrame != frame) return;
    _deferredFrame = -1;
    if (_lastPlayFrame != frame) Play(_deferred);
}

bool SfxPlayer::Play(Sound sound) {
    if (!isActiveAndEnabled()) return false;
    const size_t i = Index(sound);
    if (i >= clips.size() || !clips[i]) return false;
    const double now = engine().time().unscaledTime;
    if (_played[i] > 0 && now - _lastStart[i] < kRepeatSeconds) return false;

    AudioSource* chosen = nullptr;
    size_t chosenIndex = 0;
    for (size_t v = 0; v < std::min(voices.size(), kMaxVoices); ++v) {
        AudioSource* source = voices[v].get();
        if (!source || !source->isActiveAndEnabled()) continue;
        if (!source->isPlaying()) {
            chosen = source;
            chosenIndex = v;
            break;
        }
        if (!chosen || _voiceStart[v] < _voiceStart[chosenIndex]) {
            chosen = source;
            chosenIndex = v;
        }
    }
    if (!chosen) return false;
    if (chosen->clip() != clips[i]) chosen->SetClip(clips[i]);
    chosen->loop = false;
    chosen->SetVolume(volume);
    chosen->Play();
    _voiceStart[chosenIndex] = now;
    _lastStart[i] = now;
    _lastPlayFrame = engine().time().frameCount;
    ++_played[i];
    return true;
}

int SfxPlayer::totalPlayed() const {
    return std::accumulate(_played.begin(), _played.end(), 0);
}

}  // namespace farm
