#pragma once
// Plays the game's short sound effects on a few sources of its own. It sits on the object the
// Sound switch turns on and off, so that switching sound off silences every effect: an inactive
// player plays nothing.
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/audio.h"
#include "platform/game_object.h"
#include "platform/handle.h"

namespace farm {

class SfxPlayer : public Component {
  public:
    static constexpr const char* kTypeName = "SfxPlayer";
    /// After the components whose events it sounds, before the sources send their settings.
    static constexpr int kExecutionOrder = 9000;
    static void Declare(Declaration<SfxPlayer>& d);

    enum class Sound : uint8_t {
        Tap,
        MoneyIn,
        MoneyOut,
        Refusal,
        Plant,
        Harvest,
        Ripe,
        Purchase,
        LevelUp,
        Saw,
        Repaired,
        Reward,
        PageTurn,
    };
    static constexpr int kSoundCount = static_cast<int>(Sound::PageTurn) + 1;
    /// A sound asked again sooner than this after its start is not restarted (a double event
    /// would only make it louder and choppier).
    static constexpr double kRepeatSeconds = 0.06;

    /// One clip per sound, by its number; a missing clip plays nothing.
    std::array<std::shared_ptr<AudioClip>, kSoundCount> clips;
    /// Sources effects play on, at most kMaxVoices of them; an effect takes an idle one, else
    /// the one started longest ago.
    static constexpr size_t kMaxVoices = 8;
    std::vector<Ref<AudioSource>> voices;
    float volume = 0.8f;

    /// Starts `sound`; false when nothing started (inactive, no clip or source, just started).
    bool Play(Sound sound);
    /// Plays `sound` at the end of the frame unless another effect starts first: a tap gives way
    /// to the sound of what the tap did.
    void PlayUnlessOther(Sound sound);
    void OnDisable() override;
    void LateUpdate() override;

    /// Times `sound` has started since this player was made.
    int playedCount(Sound sound) const { return _played[Index(sound)]; }
    /// Every start since this player was made.
    int totalPlayed() const;

  private:
    static size_t Index(Sound s) { return static_cast<size_t>(s); }

    std::array<int, kSoundCount> _played{};
    std::array<double, kSoundCount> _lastStart{};
    std::array<double, kMaxVoices> _voiceStart{};
    int _starts = 0;
    int _startsAtDeferral = 0;
    bool _hasDeferred = false;
    Sound _deferred = Sound::Tap;
};

template <>
struct EnumNames<SfxPlayer::Sound> {
    static std::vector<std::string_view> names() {
        return {"Tap",      "MoneyIn", "MoneyOut", "Refusal",  "Plant",  "Harvest", "Ripe",
                "Purchase", "LevelUp", "Saw",      "Repaired", "Reward", "PageTurn"};
    }
};

}  // namespace farm
