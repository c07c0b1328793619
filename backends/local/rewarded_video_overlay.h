#pragma once
// The full-screen screen of a desktop rewarded video: a canvas above everything that the game's
// look (RewardedVideoLook) fills with a backdrop taking every tap, the seconds left, a bar and a
// close button. The countdown runs on unscaled frame time and stops while the app is paused.
#include <string>

#include "platform/game_object.h"
#include "platform/handle.h"
#include "platform/ui.h"

namespace farm {

class LocalAds;
struct RewardedVideoLook;

class RewardedVideoOverlay : public Component {
  public:
    static constexpr const char* kTypeName = "RewardedVideoOverlay";
    /// Object path of the close button, for scenarios: "RewardedVideo/CloseButton".
    static constexpr const char* kObjectName = "RewardedVideo";

    /// The overlay's title in a device language (en, ru, es, pt; others read English).
    static std::string TitleFor(const std::string& language);
    /// Builds the overlay (its canvas, then what `look` puts on it) and starts the countdown;
    /// `look` has a `build`.
    static RewardedVideoOverlay& Create(Engine& engine, LocalAds& ads,
                                        const RewardedVideoLook& look, float seconds,
                                        float closeEarlyAfter);

    void Update() override;
    void OnDestroy() override;

    /// The player's close control: before the end it forfeits the reward.
    void Close();
    float remaining() const { return remaining_; }
    void SetPaused(bool paused) { paused_ = paused; }

  private:
    void Finish(bool earned);
    void ShowRemaining();

    LocalAds* ads_ = nullptr;  // the SDK outlives every overlay it makes (cleared on Finish)
    float remaining_ = 0;
    float closeEarlyAfter_ = -1;  // < 0: never by itself
    float elapsed_ = 0;
    bool paused_ = false;
    int shownSeconds_ = -1;
    Ref<Text> countdown_;
    Ref<Image> bar_;
};

}  // namespace farm
