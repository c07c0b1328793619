/*
 * Counts a desktop rewarded video down and reports its outcome to LocalAds at most once. Create
 * lets the look build the screen; Update then moves each frame's time from `remaining_` to
 * `elapsed_`. Running out of time and closing both end in Finish, which clears `ads_`, and a null
 * `ads_` turns later updates and closes into no-ops.
 */
#include "backends/local/rewarded_video_overlay.h"

#include <cmath>
#include <string>
#include <utility>

#include "backends/local/local_ads.h"
#include "platform/engine.h"
#include "platform/services.h"

namespace farm {

std::string RewardedVideoOverlay::TitleFor(const std::string& language) {
    // Drawn by the ad SDK, not the game: in the device's language, as the consent form is.
    if (language == "ru") return "Видео с наградой";
    if (language == "es") return "Vídeo con recompensa";
    if (language == "pt") return "Vídeo com recompensa";
    return "Rewarded video";
}

RewardedVideoOverlay& RewardedVideoOverlay::Create(Engine& engine, LocalAds& ads,
                                                   const RewardedVideoLook& look, float seconds,
                                                   float closeEarlyAfter) {
    GameObject& root = engine.CreateObject(kObjectName);
    engine.DontDestroyOnLoad(root);
    Canvas& canvas = root.AddComponent<Canvas>();
    canvas.sortingOrder = 10000;  // above every game panel
    root.AddComponent<RectTransform>().Fill();
    const RewardedVideoLook::Parts parts =
        look.build(root, TitleFor(engine.system().SystemLanguage()));

    RewardedVideoOverlay& overlay = root.AddComponent<RewardedVideoOverlay>();
    overlay.ads_ = &ads;
    overlay.remaining_ = seconds;
    overlay.closeEarlyAfter_ = closeEarlyAfter;
    overlay.countdown_ = parts.countdown;
    overlay.bar_ = parts.bar;
    if (Button* button = parts.close.get()) {
        // The handler looks the overlay up through a Ref on every tap instead of keeping a raw
        // pointer.
        Ref<RewardedVideoOverlay> self(&overlay);
        button->onClick.Add([self] {
            if (RewardedVideoOverlay* o = self.get()) o->Close();
        });
    }
    overlay.ShowRemaining();
    return overlay;
}

void RewardedVideoOverlay::Update() {
    if (!ads_ || paused_) return;
    const float dt = engine().time().unscaledDeltaTime;
    elapsed_ += dt;
    // A frame long enough to end the video counts as watched, even past the early-close time. With
    // 5 s, an early close at 1 s and frames of 0.25 s, the fourth frame closes with 4.25 s left:
    // no reward.
    if (closeEarlyAfter_ >= 0 && elapsed_ >= closeEarlyAfter_ && remaining_ > dt) {
        Close();
        return;
    }
    remaining_ -= dt;
    if (remaining_ <= 0) {
        remaining_ = 0;
        Finish(true);
        return;
    }
    ShowRemaining();
}

void RewardedVideoOverlay::ShowRemaining() {
    // Rounded up, so 4.2 s reads 5 and 0 appears only when no time is left.
    const int seconds = static_cast<int>(std::ceil(remaining_));
    if (Text* text = countdown_.get(); text && seconds != shownSeconds_) {
        shownSeconds_ = seconds;
        text->text = std::to_string(seconds);
    }
    if (Image* bar = bar_.get()) {
        // The sum stays the video's length: 2 s into 5 s gives 2 / 5 = 0.4.
        const float total = elapsed_ + remaining_;
        bar->fillAmount = total > 0 ? elapsed_ / total : 1;
    }
}

void RewardedVideoOverlay::Close() {
    if (ads_) Finish(remaining_ <= 0);
}

void RewardedVideoOverlay::Finish(bool earned) {
    // Emptied first, so a repeated call reports nothing; the local copy outlasts OnDestroy
    // clearing the member.
    LocalAds* ads = std::exchange(ads_, nullptr);
    engine().Destroy(&gameObject());
    if (ads) ads->Finish(earned);
}

void RewardedVideoOverlay::OnDestroy() {
    // Taken away without an outcome (the engine shutting down): nothing more is reported.
    ads_ = nullptr;
}

}  // namespace farm
