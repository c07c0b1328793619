#include "scenes/tutorial_cues.h"

#include "animals/voice_animal_recorder.h"

namespace farm {

void TutorialCues::OnEnable() {
    if (VoiceAnimalRecorder* r = recorder.get()) {
        Ref<TutorialCues> self(this);
        _voiceSubscription = r->VoiceConfirmed.Subscribe([self](VoiceAnimalType) {
            if (auto* me = self.get())
                if (auto* t = me->tutorial.get()) t->CompleteStepById(me->recordStepId);
        });
    }
}

void TutorialCues::OnDisable() {
    _voiceSubscription.reset();
}

bool TutorialCues::IsOpen(const std::string& id) const {
    const UniversalTutorial2D* t = tutorial.get();
    if (!t || !t->isTutorialRunning()) return false;
    const int index = t->currentStepIndex();
    return index >= 0 && index < static_cast<int>(t->steps.size()) &&
           t->steps[static_cast<size_t>(index)].stepId == id;
}

int TutorialCues::GrowingPlots() const {
    const WheatPlotsSystem* p = plots.get();
    if (!p) return 0;
    int n = 0;
    for (int i = 0; i < static_cast<int>(p->plots.size()); ++i)
        if (p->GetState(i) == WheatPlotsSystem::PlotState::Growing) ++n;
    return n;
}

void TutorialCues::TakeBaseline() {
    const CurrencyStorage* w = wallet.get();
    _baseWheat = w ? w->Wheat() : 0;
    _baseMoney = w ? w->Money() : 0;
    _baseGrowing = GrowingPlots();
}

void TutorialCues::Update() {
    UniversalTutorial2D* t = tutorial.get();
    if (!t) return;
    const int step = t->isTutorialRunning() ? t->currentStepIndex() : -1;
    if (step != _seenStep) {
        _seenStep = step;
        TakeBaseline();
    }
    UpdateSpotlight();
    if (step < 0) return;
    const CurrencyStorage* w = wallet.get();
    if (w && IsOpen(harvestStepId) && w->Wheat() > _baseWheat) {
        t->CompleteStepById(harvestStepId);
    } else if (w && IsOpen(sellStepId) && w->Wheat() < _baseWheat && w->Money() > _baseMoney) {
        t->CompleteStepById(sellStepId);
    } else if (IsOpen(plantStepId) && GrowingPlots() > _baseGrowing) {
        t->CompleteStepById(plantStepId);
    } else if (IsOpen(buyStepId)) {
        if (const GameObject* panel = recordPanel.get(); panel && panel->activeInHierarchy())
            t->CompleteStepById(buyStepId);
    }
}

void TutorialCues::UpdateSpotlight() {
    GameObject* overlay = spotlight.get();
    if (!overlay) return;
    const GameObject* buy = buyButton.get();
    const bool shopShows = buy && buy->activeInHierarchy();
    if (!shopShows) _animalChosen = false;
    const bool shown = _animalChosen && shopShows && IsOpen(buyStepId);
    if (overlay->activeSelf() != shown) overlay->SetActive(shown);
}

void TutorialCues::OnAnimalChosen() {
    _animalChosen = true;
}

void TutorialCues::DismissSpotlight() {
    _animalChosen = false;
    if (GameObject* overlay = spotlight.get()) overlay->SetActive(false);
}

}  // namespace farm
