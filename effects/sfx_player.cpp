/*
 * Turns requests for a sound into starts on a limited pool of sources. Play acts at once and
 * counts each success in _starts, while PlayUnlessOther only notes the request beside the current
 * count. LateUpdate then hands it to Play if the count has not moved.
 */
#include "effects/sfx_player.h"

#include <algorithm>
#include <numeric>

#include "platform/engine.h"
#include "platform/operations.h"
#include "platform/time.h"

namespace farm {

void SfxPlayer::Declare(Declaration<SfxPlayer>& d) {
    d.Operation("Play", &SfxPlayer::Play);
    d.Operation("PlayUnlessOther", &SfxPlayer::PlayUnlessOther);
}

void SfxPlayer::PlayUnlessOther(Sound sound) {
    if (!isActiveAndEnabled()) return;
    // Deferred at count 4, a request is already beaten once a Play makes it 5, so a newer one may
    // replace it.
    if (_hasDeferred && _starts == _startsAtDeferral) return;  // the first one asked stands
    _deferred = sound;
    _startsAtDeferral = _starts;
    _hasDeferred = true;
}

void SfxPlayer::OnDisable() {
    _hasDeferred = false;  // a tap asked before the sound went off is not heard when it comes on
}

void SfxPlayer::LateUpdate() {
    if (!_hasDeferred) return;
    _hasDeferred = false;
    if (_starts == _startsAtDeferral) Play(_deferred);
}

bool SfxPlayer::Play(Sound sound) {
    if (!isActiveAndEnabled()) return false;
    const size_t i = Index(sound);
    if (i >= clips.size() || !clips[i]) return false;
    const double now = engine().time().unscaledTime;
    // _lastStart begins at zero, so without the _played test a first request at 0.03 s would be
    // refused.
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
        // Reached only for busy sources; the scan goes on, since a later idle one still wins.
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
    // Refused requests never get here, so they don't extend the repeat window.
    _voiceStart[chosenIndex] = now;
    _lastStart[i] = now;
    ++_starts;
    ++_played[i];
    return true;
}

int SfxPlayer::totalPlayed() const {
    return std::accumulate(_played.begin(), _played.end(), 0);
}

}  // namespace farm
