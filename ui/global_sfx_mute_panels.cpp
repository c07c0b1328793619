/*
 * Checks a list of panels each LateUpdate and, when the answer changes between none open and some
 * open, mutes the music sources or puts their saved flags back. The first component to wake claims
 * the engine-wide slot; another one waking while it lives marks itself a duplicate and destroys
 * its object. Sound-effect code asks IsMuted, which looks at the panels directly instead of at the
 * state kept from the last check.
 */
#include "ui/global_sfx_mute_panels.h"
#include "platform/engine.h"

#include <algorithm>

namespace farm {

GlobalSfxMutePanels* GlobalSfxMutePanels::Instance(Engine& engine) {
    const Slot* slot = engine.registry().Find<Slot>();
    return slot ? slot->instance.get() : nullptr;
}

bool GlobalSfxMutePanels::IsMuted(Engine& engine) {
    const GlobalSfxMutePanels* instance = Instance(engine);
    return instance && instance->AnyPanelOpen();
}

void GlobalSfxMutePanels::Awake() {
    Slot& slot = engine().Get<Slot>();
    if (slot.instance && slot.instance.get() != this) {
        // Makes OnEnable and LateUpdate leave the music alone if they still run on this object.
        _duplicate = true;
        engine().Destroy(&gameObject());
        return;
    }
    slot.instance = Ref<GlobalSfxMutePanels>(this);
}

void GlobalSfxMutePanels::OnEnable() {
    if (_duplicate) return;
    _lastMuteState = AnyPanelOpen();
    Apply(_lastMuteState);
}

void GlobalSfxMutePanels::LateUpdate() {
    if (_duplicate) return;
    const bool muted = AnyPanelOpen();
    if (muted == _lastMuteState) return;
    _lastMuteState = muted;
    Apply(muted);
}

void GlobalSfxMutePanels::OnDisable() {
    Restore();
}

void GlobalSfxMutePanels::OnDestroy() {
    Restore();
    Slot& slot = engine().Get<Slot>();
    // A duplicate being destroyed must not empty the slot that the live instance holds.
    if (slot.instance.get() == this) slot.instance.reset();
}

bool GlobalSfxMutePanels::AnyPanelOpen() const {
    for (const Ref<GameObject>& panel : muteWhenPanelsActive)
        if (const GameObject* p = panel.get(); p && p->activeInHierarchy()) return true;
    return false;
}

void GlobalSfxMutePanels::Apply(bool muted) {
    if (!muted) {
        Restore();
        return;
    }
    if (backgroundMusicSources.empty()) return;
    // The flags before the first mute are what closing the panels gives back.
    if (!_musicStateCaptured) {
        _storedMusicMuteStates.clear();
        for (const Ref<AudioSource>& s : backgroundMusicSources) {
            const AudioSource* source = s.get();
            // A source that is gone still gets an entry (false), so index i means the same source
            // in both lists.
            _storedMusicMuteStates.push_back(source && source->mute);
        }
        // Until Restore clears this, a repeated Apply(true) keeps the saved flags instead of
        // saving the mutes set below.
        _musicStateCaptured = true;
    }
    for (const Ref<AudioSource>& s : backgroundMusicSources)
        if (AudioSource* source = s.get()) source->mute = true;
}

void GlobalSfxMutePanels::Restore() {
    if (!_musicStateCaptured) return;
    // The shorter length bounds the loop in case the source list was resized while muted.
    const size_t n = std::min(backgroundMusicSources.size(), _storedMusicMuteStates.size());
    for (size_t i = 0; i < n; ++i)
        if (AudioSource* source = backgroundMusicSources[i].get())
            source->mute = _storedMusicMuteStates[i];
    _storedMusicMuteStates.clear();
    _musicStateCaptured = false;
}

}  // namespace farm
