#pragma once
// Silences the background music while any listed panel is open, gives each music source its own
// mute flag back when they close, and tells sound-effect players (the animal voices) to keep
// quiet meanwhile. One live instance per scene.
#include <vector>

#include "platform/audio.h"
#include "platform/game_object.h"
#include "platform/handle.h"

namespace farm {

class GlobalSfxMutePanels : public Component {
  public:
    static constexpr const char* kTypeName = "GlobalSfxMutePanels";

    std::vector<Ref<GameObject>> muteWhenPanelsActive;
    std::vector<Ref<AudioSource>> backgroundMusicSources;

    /// The live instance, or nullptr.
    static GlobalSfxMutePanels* Instance(Engine& engine);
    /// True when the instance exists and one of its panels is active in the hierarchy; read live,
    /// so it holds in the very frame a panel opens.
    static bool IsMuted(Engine& engine);

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

    bool lastMuteState() const { return _lastMuteState; }

  private:
    struct Slot {
        Ref<GlobalSfxMutePanels> instance;
    };
    bool AnyPanelOpen() const;
    void Apply(bool muted);
    void Restore();

    bool _lastMuteState = false;
    std::vector<bool> _storedMusicMuteStates;
    bool _musicStateCaptured = false;
    bool _duplicate = false;
};

}  // namespace farm
