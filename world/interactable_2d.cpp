/*
 * Steps an object through a list of interaction stages, each with its own prompt, listeners and
 * permission flag. `currentStageIndex` is the shared state; CurrentStage turns it into a stage, or
 * null when it points at none, and the prompt getters then return an empty result. Interact raises
 * the stage's listeners and may then advance.
 */
#include "world/interactable_2d.h"

#include "core/translation.h"
#include "platform/engine.h"
#include "platform/operations.h"

namespace farm {

void Interactable2D::Declare(Declaration<Interactable2D>& d) {
    using I = Interactable2D;
    d.Operation("Interact", &I::Interact);
    d.Operation("SetStage", &I::SetStage);
    d.Operation("NextStage", &I::NextStage);
    d.Operation("PreviousStage", &I::PreviousStage);
    d.Operation("ResetStages", &I::ResetStages);
    d.Operation("SetCurrentStageCanInteract", &I::SetCurrentStageCanInteract);
    d.Operation("EnableCurrentStageInteract", &I::EnableCurrentStageInteract);
    d.Operation("DisableCurrentStageInteract", &I::DisableCurrentStageInteract);
    d.Operation("SetStageCanInteract", &I::SetStageCanInteract);
}

const std::string& Interactable2D::LocalizedText::Get(GameLanguage lang) const {
    return PickTranslation(lang, en, ru, es, pt);
}

const Interactable2D::StageData* Interactable2D::CurrentStage() const {
    if (currentStageIndex < 0 || currentStageIndex >= StagesCount()) return nullptr;
    return &stages[static_cast<size_t>(currentStageIndex)];
}

Interactable2D::StageData* Interactable2D::CurrentStage() {
    // as_const selects the const overload; without it this function would call itself for ever.
    // Casting the const away is allowed because this object is not const here.
    return const_cast<StageData*>(std::as_const(*this).CurrentStage());
}

SpriteRef Interactable2D::PromptSprite() const {
    const StageData* s = CurrentStage();
    return s ? s->promptSprite : nullptr;
}

bool Interactable2D::CanInteract() const {
    const StageData* s = CurrentStage();
    return gameObject().activeInHierarchy() && s && s->canInteract;
}

std::string Interactable2D::GetPromptText(GameLanguage lang) const {
    const StageData* s = CurrentStage();
    return s ? s->promptText.Get(lang) : std::string();
}

std::string Interactable2D::GetPromptText() const {
    return GetPromptText(GameSettingsUI::CurrentLanguage(engine()));
}

void Interactable2D::Interact() {
    StageData* s = CurrentStage();
    if (!s || !s->canInteract || !gameObject().activeInHierarchy()) return;
    // Read before the listeners run, because they may reallocate `stages` and leave `s` dangling.
    bool advance = s->goToNextStageAfterInteract;
    if (!s->onInteract.empty()) {
        int before = currentStageIndex;
        s->onInteract.Raise();  // a listener may change the stage list: `s` is not read after
        // A listener that moved to another stage has the last word: if stage 1 calls SetStage(0),
        // the index stays 0 and is not advanced back to 1. Setting the same index again goes
        // unnoticed, and the advance still happens.
        if (currentStageIndex != before) return;
    }
    if (advance) NextStage();
}

void Interactable2D::SetStage(int index) {
    if (stages.empty() || index < 0) {
        currentStageIndex = 0;
        return;
    }
    // An index past the end lands on the last stage: with 3 stages, 7 becomes 2.
    currentStageIndex = std::min(index, StagesCount() - 1);
}

void Interactable2D::NextStage() {
    // The last stage is kept, with no wrap to the first, so an advancing last stage can be used
    // repeatedly.
    if (!stages.empty() && currentStageIndex < StagesCount() - 1) ++currentStageIndex;
}

void Interactable2D::PreviousStage() {
    if (!stages.empty() && currentStageIndex > 0) --currentStageIndex;
}

void Interactable2D::ResetStages() {
    currentStageIndex = 0;
}

void Interactable2D::SetCurrentStageCanInteract(bool value) {
    if (StageData* s = CurrentStage()) s->canInteract = value;
}

void Interactable2D::SetStageCanInteract(int index, bool value) {
    // Unlike SetStage, an index outside the list is ignored, not clamped, so no other stage is
    // changed by mistake.
    if (index >= 0 && index < StagesCount()) stages[static_cast<size_t>(index)].canInteract = value;
}

}  // namespace farm
