#pragma once
// Rewarded videos: the process-wide wrapper around the ad mediation SDK. Reward callers check
// Instance() first and hand ShowReward their two actions; exactly one of them runs.
#include <functional>

#include "platform/engine.h"

namespace farm {

class AdMediator : public Component {
  public:
    static constexpr const char* kTypeName = "AdMediator";

    /// The live instance, or nullptr when the scene has none (or it was destroyed).
    static AdMediator* Instance(Engine& engine);

    void Awake() override;
    void OnDestroy() override;

    /// Shows a rewarded video: `onRewarded` when the reward is earned, otherwise `onFailed`
    /// (at once when no video can be shown). Either may be empty.
    virtual void ShowReward(std::function<void()> onRewarded, std::function<void()> onFailed);

  private:
    /// The registry slot that holds the instance across scene loads.
    struct Slot {
        Ref<AdMediator> instance;
    };
};

}  // namespace farm
