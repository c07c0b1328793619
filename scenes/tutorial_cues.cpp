/*
 * Turns game events into completed tutorial steps. OnEnable routes each system's event to
 * OnAction, which either passes the open step to the tutorial at once or sets a flag in _kept.
 * Update then uses up those flags, one step at a time, as their steps begin to wait. Changes to
 * the flags go through Keep, which also stores them as a bit mask, so LoadKept has to run before
 * the first Keep or the stored bits would be overwritten. The spotlight depends on the same check
 * of the open step.
 */
#include "scenes/tutorial_cues.h"

#include "animals/animal_purchase_system.h"
#include "animals/voice_animal_recorder.h"
#include "farm/wheat_trade_system.h"
#include "platform/engine.h"
#include "platform/storage.h"

namespace farm {

namespace {

/// A callback that reaches the cues only while they exist.
template <class... Args>
auto Cue(TutorialCues& cues, TutorialCues::Action action) {
    Ref<TutorialCues> self(&cues);
    // The event's arguments are accepted and dropped, so the same handler serves events that carry
    // an int and one that carries a VoiceAnimalType.
    return [self, action](Args...) {
        if (TutorialCues* me = self.get()) me->OnAction(action);
    };
}

}  // namespace

void TutorialCues::Awake() {
    LoadKept();
}

void TutorialCues::OnEnable() {
    // Each system is optional: without one, its cue is not subscribed and the others still work.
    if (WheatPlotsSystem* p = plots.get()) {
        _planted = p->Planted.Subscribe(Cue<int>(*this, Action::Plant));
        _harvested = p->Harvested.Subscribe(Cue<int>(*this, Action::Harvest));
    }
    if (WheatTradeSystem* t = trade.get()) _sold = t->Sold.Subscribe(Cue<int>(*this, Action::Sell));
    if (AnimalPurchaseSystem* s = shop.get())
        _recorderOpened = s->RecorderOpened.Subscribe(Cue<int>(*this, Action::Buy));
    if (VoiceAnimalRecorder* r = recorder.get())
        _voiceConfirmed = r->VoiceConfirmed.Subscribe(Cue<VoiceAnimalType>(*this, Action::Record));
}

void TutorialCues::OnDisable() {
    _planted.reset();
    _harvested.reset();
    _sold.reset();
    _recorderOpened.reset();
    _voiceConfirmed.reset();
}

const std::string& TutorialCues::StepOf(Action action) const {
    switch (action) {
        case Action::Harvest:
            return harvestStepId;
        case Action::Sell:
            return sellStepId;
        case Action::Plant:
            return plantStepId;
        case Action::Buy:
            return buyStepId;
        // Record leaves the switch for the return below it, so a value outside the enum also
        // yields the record step.
        case Action::Record:
            break;
    }
    return recordStepId;
}

bool TutorialCues::IsOpen(const std::string& id) const {
    const UniversalTutorial2D* t = tutorial.get();
    if (!t || !t->isTutorialRunning()) return false;
    const int index = t->currentStepIndex();
    // The range check comes first, so an index of -1 or one past the last step gives false and
    // never reaches the vector.
    return index >= 0 && index < static_cast<int>(t->steps.size()) &&
           t->steps[static_cast<size_t>(index)].stepId == id;
}

void TutorialCues::OnAction(Action action) {
    UniversalTutorial2D* t = tutorial.get();
    // Actions done while no tutorial runs are dropped, not kept.
    if (!t || !t->isTutorialRunning()) return;
    const std::string& id = StepOf(action);
    if (IsOpen(id)) {
        Keep(action, false);
        t->CompleteStepById(id);
        return;
    }
    // Kept only for a step still ahead: a step already done never opens again.
    if (t->completedStepIds().count(id) == 0) Keep(action, true);
}

void TutorialCues::Keep(Action action, bool kept) {
    bool& slot = _kept[static_cast<size_t>(action)];
    // Repeating an action already kept, such as a second early harvest, stops here and costs no
    // write to storage.
    if (slot == kept) return;
    slot = kept;
    int bits = 0;
    // The enum's values are the bit positions in the stored mask: Harvest and Plant kept give 1 +
    // 4 = 5. Renumbering Action would change what stored masks mean.
    for (int a = 0; a < kActionCount; ++a)
        if (_kept[static_cast<size_t>(a)]) bits |= 1 << a;
    PreferenceStore& prefs = engine().prefs();
    if (bits == 0)
        prefs.DeleteKey(KeptActionsKey);
    else
        prefs.SetInt(KeptActionsKey, bits);
    prefs.Flush();
}

void TutorialCues::LoadKept() {
    PreferenceStore& prefs = engine().prefs();
    if (!prefs.HasKey(KeptActionsKey)) return;
    const int bits = prefs.GetInt(KeptActionsKey, 0);
    constexpr int kKnown = (1 << kActionCount) - 1;
    // Five actions make kKnown 31. A stored 37 (32 + 5) logs the warning and loads as 5; the extra
    // bit stays in storage until Keep next changes a flag.
    if ((bits & ~kKnown) != 0)
        engine().log().Warning("TutorialCues: stored " + std::string(KeptActionsKey) + " " +
                               std::to_string(bits) + " holds unknown actions; they are ignored.");
    for (int a = 0; a < kActionCount; ++a) _kept[static_cast<size_t>(a)] = (bits & (1 << a)) != 0;
}

void TutorialCues::Update() {
    // Runs before the spotlight, which then judges the step that is open after any completion.
    CompleteKeptActions();
    UpdateSpotlight();
}

void TutorialCues::CompleteKeptActions() {
    UniversalTutorial2D* t = tutorial.get();
    // The step's pages are read first: they may say more than what to do (the trader's discount).
    if (!t || !t->isTutorialRunning() || !t->isWaitingForEvent()) return;
    for (int a = 0; a < kActionCount; ++a) {
        if (!_kept[static_cast<size_t>(a)]) continue;
        const Action action = static_cast<Action>(a);
        const std::string& id = StepOf(action);
        if (t->completedStepIds().count(id) > 0) {
            Keep(action, false);  // its step was completed some other way
            continue;
        }
        // A flag whose step is still ahead stays set, and the search goes on to the next action.
        if (!IsOpen(id)) continue;
        Keep(action, false);
        t->CompleteStepById(id);
        return;  // the next step opens with its pages; its own kept action waits for them
    }
}

void TutorialCues::UpdateSpotlight() {
    GameObject* overlay = spotlight.get();
    if (!overlay) return;
    const GameObject* buy = buyButton.get();
    const bool shopShows = buy && buy->activeInHierarchy();
    // Hiding the shop forgets the choice, so reopening it does not bring the spotlight back by
    // itself.
    if (!shopShows) _animalChosen = false;
    const bool shown = _animalChosen && shopShows && IsOpen(buyStepId);
    if (overlay->activeSelf() != shown) overlay->SetActive(shown);
}

void TutorialCues::OnAnimalChosen() {
    _animalChosen = true;
}

void TutorialCues::DismissSpotlight() {
    // Without clearing the choice, the next UpdateSpotlight could show the overlay again.
    _animalChosen = false;
    if (GameObject* overlay = spotlight.get()) overlay->SetActive(false);
}

}  // namespace farm
