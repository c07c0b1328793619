#pragma once
// The ad mediation SDK of the desktop build: a rewarded video is a full-screen overlay with a
// countdown and a close control. Running to the end earns the reward; closing first does not.
// Availability, a show failure and closing early are switches for tests and scenarios.
#include <string>

#include "platform/handle.h"
#include "platform/services.h"

namespace farm {

class LocalServices;
class RewardedVideoOverlay;

class LocalAds final : public AdMediationSdk {
  public:
    static constexpr const char* kPlacement = "DefaultRewardedVideo";

    explicit LocalAds(LocalServices& host) : host_(host) {}

    void Init(std::string_view appKey) override;
    void OnApplicationPause(bool paused) override;
    bool IsRewardedVideoAvailable() override;
    void ShowRewardedVideo() override;
    void LoadBanner(BannerSize size, BannerPosition position) override;
    RewardedVideoEvents& RewardedVideo() override { return video_; }
    BannerEvents& Banner() override { return banner_; }

    bool initialized() const { return initialized_; }
    /// The overlay on screen, or nullptr.
    RewardedVideoOverlay* overlay() const;

  private:
    friend class RewardedVideoOverlay;
    /// From the overlay: the countdown ran out or the player closed it.
    void Finish(bool earned);

    LocalServices& host_;
    RewardedVideoEvents video_;
    BannerEvents banner_;
    bool initialized_ = false;
    bool paused_ = false;
    Ref<RewardedVideoOverlay> overlay_;
};

}  // namespace farm
