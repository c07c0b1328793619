/*
 * Shows rewarded videos as an overlay inside the game and reports their outcome through SDK
 * events. A show request either posts a failure or creates the overlay, which later calls back
 * into Finish. The overlay reference itself tells whether a video is showing, so availability and
 * refusal both follow from it.
 */
#include "backends/local/local_ads.h"

#include <stdexcept>

#include "backends/local/local_services.h"
#include "backends/local/rewarded_video_overlay.h"
#include "platform/engine.h"

namespace farm {

void LocalAds::Init(std::string_view appKey) {
    if (appKey.empty()) throw std::invalid_argument("empty app key");
    initialized_ = true;
}

void LocalAds::OnApplicationPause(bool paused) {
    paused_ = paused;
    if (RewardedVideoOverlay* o = overlay()) o->SetPaused(paused);
}

bool LocalAds::IsRewardedVideoAvailable() {
    return initialized_ && host_.options().ads.available && !overlay();
}

RewardedVideoOverlay* LocalAds::overlay() const {
    return overlay_.get();
}

void LocalAds::ShowRewardedVideo() {
    const LocalAdsOptions& ads = host_.options().ads;
    const RewardedVideoLook& look = host_.engine().Get<RewardedVideoLook>();
    // The first matching reason wins: a call before Init reports that, even when the look is
    // missing too.
    const char* refusal = !initialized_   ? "the SDK is not initialised"
                          : overlay()     ? "a video is already showing"
                          : !look.build   ? "the game draws no rewarded video"
                          : ads.showFails ? "no fill (show failure switched on)"
                                          : nullptr;
    if (refusal) {
        if (!look.build)
            host_.engine().log().Warning("[LocalAds] The game draws no rewarded video.");
        AdError error{509, refusal};
        // Posted to a later frame, so the caller does not get the failure from inside its own
        // call.
        host_.Post([this, error] { video_.showFailed.Raise(error); });
        return;
    }
    RewardedVideoOverlay& shown = RewardedVideoOverlay::Create(
        host_.engine(), *this, look, ads.videoSeconds, ads.closeEarly ? ads.closeEarlyAfter : -1);
    // A pause may have come before this overlay existed, so the remembered state is passed on.
    shown.SetPaused(paused_);
    overlay_ = &shown;
    host_.Post([this] { video_.opened.Raise(); });
}

void LocalAds::LoadBanner(BannerSize, BannerPosition) {
    // The desktop build shows no banners; the SDK reports one loaded so the calls stay honest.
    host_.Post([this] { banner_.loaded.Raise(); });
}

void LocalAds::Finish(bool earned) {
    // Released before the events, so a handler that asks for the next video no longer finds this
    // one showing.
    overlay_.reset();
    if (earned) video_.rewarded.Raise(kPlacement);
    video_.closed.Raise();
}

}  // namespace farm
