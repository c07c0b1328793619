#include "services/ad_mediator.h"

namespace farm {

AdMediator* AdMediator::Instance(Engine& engine) {
    const Slot* slot = engine.registry().Find<Slot>();
    return slot ? slot->instance.get() : nullptr;
}

void AdMediator::Awake() {
    Slot& slot = engine().Get<Slot>();
    if (!slot.instance) slot.instance = Ref<AdMediator>(this);
}

void AdMediator::OnDestroy() {
    Slot& slot = engine().Get<Slot>();
    if (slot.instance == this) slot.instance.reset();
}

void AdMediator::ShowReward(std::function<void()> /*onRewarded*/, std::function<void()> onFailed) {
    // No rewarded-video provider is linked yet: every request fails at once, as an
    // unavailable video does.
    engine().log().Warning("AdMediator: no rewarded video provider.");
    if (onFailed) onFailed();
}

}  // namespace farm
