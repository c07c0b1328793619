#include "scenes/sfx_cues.h"

#include <algorithm>
#include <utility>

#include "animals/animal_purchase_system.h"
#include "animals/voice_animal_recorder.h"
#include "barn/barn_upgrade_system.h"
#include "barn/saw_mini_game.h"
#include "farm/tractor_upgrade_system.h"
#include "farm/wheat_trade_system.h"
#include "platform/engine.h"
#include "platform/services.h"
#include "platform/time.h"
#include "services/ad_mediator.h"
#include "tutorial/universal_tutorial_2d.h"

namespace farm {

namespace {

using Sound = SfxPlayer::Sound;
using PlotState = WheatPlotsSystem::PlotState;

float FlashOf(const std::optional<CurrencyStorage::AnimatedText>& anim) {
    return anim ? anim->flashTimer : 0;
}

}  // namespace

void SfxCues::OnEnable() {
    _primed = false;  // what changed while disabled is not this frame's news
    _planted = _harvested = _sold = false;
    if (WheatPlotsSystem* p = plots.get()) {
        _before.plots.reserve(p->plots.size());
        _now.plots.reserve(p->plots.size());
        _plantedSubscription = p->Planted.Subscribe([this](int) { _planted = true; });
        _harvestedSubscription = p->Harvested.Subscribe([this](int) { _harvested = true; });
    }
    if (WheatTradeSystem* t = trade.get())
        _soldSubscription = t->Sold.Subscribe([this](int) { _sold = true; });
    // A rewarded video's reward sounds once the video has closed and the reward is granted.
    if (ServiceSdks* sdks = engine().registry().Find<ServiceSdks>())
        if (sdks->ads)
            _rewardSubscription = sdks->ads->RewardedVideo().rewarded.Subscribe(
                [this](const std::string&) { _rewardEarned = true; });
}

void SfxCues::OnDisable() {
    _rewardSubscription.reset();
    _plantedSubscription.reset();
    _harvestedSubscription.reset();
    _soldSubscription.reset();
}

void SfxCues::Read(State& s) const {
    if (const CurrencyStorage* w = wallet.get()) {
        s.money = w->Money();
        s.wheat = w->Wheat();
        s.moneyFlash = FlashOf(w->moneyAnim);
        s.wheatFlash = FlashOf(w->wheatAnim);
    }
    s.plots.clear();
    if (WheatPlotsSystem* p = plots.get()) {
        // Within what was reserved: a plot added later is heard from the next enable on.
        const size_t n = std::min(p->plots.size(), s.plots.capacity());
        for (size_t i = 0; i < n; ++i) s.plots.push_back(p->GetState(static_cast<int>(i)));
    }
    if (const AnimalPurchaseSystem* a = shop.get()) {
        s.pendingPurchase = a->HasPendingPurchase();
        s.unlockedAnimals = a->UnlockedCount();
    }
    if (const BarnUpgradeSystem* b = barn.get()) s.barnLevel = b->CurrentBarnLevel();
    if (const TractorUpgradeSystem* t = tractor.get()) {
        s.tractorLevel = t->tractorLevel;
        s.tractorPurchases = t->GetTotalPurchasesAcrossAllBranches();
    }
    if (const SawMiniGame* sm = saw.get()) {
        s.repaired = sm->StateLoaded() && sm->IsFullyRepaired();
        s.sawFill = sm->currentFill();
    }
    if (const UniversalTutorial2D* t = tutorial.get()) {
        s.tutorialRunning = t->isTutorialRunning();
        s.tutorialStep = t->currentStepIndex();
        s.tutorialText = t->currentTextIndex();
    }
}

void SfxCues::LateUpdate() {
    Read(_now);
    if (_primed) SoundChanges(_before, _now);
    _primed = true;
    std::swap(_before, _now);
}

void SfxCues::SoundChanges(const State& was, const State& is) {
    SfxPlayer* sfx = player.get();
    const bool recording = recorder && recorder->IsRecording();
    const bool planted = std::exchange(_planted, false);
    const bool harvested = std::exchange(_harvested, false);
    const bool sold = std::exchange(_sold, false);
    if (!sfx || recording) {
        _rewardEarned = false;
        return;
    }
    bool ripened = false;
    if (was.plots.size() == is.plots.size())
        for (size_t i = 0; i < is.plots.size(); ++i)
            ripened |= was.plots[i] == PlotState::Growing && is.plots[i] == PlotState::Ready;
    const bool levelUp = is.barnLevel > was.barnLevel || is.tractorLevel > was.tractorLevel;
    const bool purchased =
        (is.pendingPurchase && !was.pendingPurchase) || is.tractorPurchases > was.tractorPurchases;
    const bool repaired = is.repaired && !was.repaired;
    // A flash restarts at its full length: a timer that went up is a new refusal.
    const bool refused = is.moneyFlash > was.moneyFlash || is.wheatFlash > was.wheatFlash;
    // The reward sounds once the wallet, the shop or a plot has it (the video's close grants it).
    const bool rewarded = _rewardEarned && (is.money > was.money || is.wheat > was.wheat ||
                                            is.unlockedAnimals > was.unlockedAnimals || ripened);
    const AdMediator* ads = AdMediator::Instance(engine());
    if (rewarded || !ads || !ads->hasPendingReward()) _rewardEarned = false;

    // One sound for the action itself: the money it moved is part of it.
    bool done = false;
    const auto play = [&](bool when, Sound s) {
        if (!when) return;
        sfx->Play(s);
        done = true;
    };
    play(refused, Sound::Refusal);
    play(rewarded, Sound::Reward);
    play(levelUp, Sound::LevelUp);
    play(repaired, Sound::Repaired);
    play(purchased && !levelUp, Sound::Purchase);
    play(harvested, Sound::Harvest);
    play(planted, Sound::Plant);
    play(sold, Sound::MoneyIn);
    if (!done) {
        if (is.money > was.money)
            sfx->Play(Sound::MoneyIn);
        else if (is.money < was.money)
            sfx->Play(Sound::MoneyOut);
    }
    // These come from the farm itself, not from a spend or a gain: heard whatever else sounds.
    if (ripened && !rewarded) sfx->Play(Sound::Ripe);
    const double now = engine().time().unscaledTime;
    if (is.sawFill > was.sawFill && now - _lastSawStroke >= sawStrokeSeconds &&
        sfx->Play(Sound::Saw))
        _lastSawStroke = now;
    if (is.tutorialRunning && was.tutorialRunning &&
        (is.tutorialStep != was.tutorialStep || is.tutorialText != was.tutorialText))
        sfx->Play(Sound::PageTurn);
}

}  // namespace farm
