#pragma once
// A farm object the player can use: an ordered list of stages, each with its prompt (icon and
// text in four languages), a flag that allows or blocks interaction and an event list that runs
// on interaction. The object's owner moves it between stages (the wheat plots follow their state).
#include <string>
#include <vector>

#include "core/game_settings_ui.h"
#include "platform/event.h"
#include "platform/game_object.h"
#include "platform/render.h"

namespace farm {

class Interactable2D : public Component {
  public:
    static constexpr const char* kTypeName = "Interactable2D";
    /// Its operations for scripts and its values for the scene dump.
    static void Declare(Declaration<Interactable2D>& d);
    using GameLanguage = GameSettingsUI::GameLanguage;

    struct LocalizedText {
        std::string en, ru, es, pt;
        /// Portuguese, Spanish or Russian when asked for and not empty; else `en`.
        const std::string& Get(GameLanguage lang) const;
    };

    struct StageData {
        SpriteRef promptSprite;
        LocalizedText promptText;
        bool canInteract = true;
        bool goToNextStageAfterInteract = false;
        /// What an interaction does in this stage: scene wiring appends to it (WireEvent).
        CallList onInteract;
    };

    int priority = 0;  ///< higher wins
    std::vector<StageData> stages;
    int currentStageIndex = 0;

    int Priority() const { return priority; }
    int CurrentStageIndex() const { return currentStageIndex; }
    int StagesCount() const { return static_cast<int>(stages.size()); }
    /// The stage at currentStageIndex, or nullptr when the index lies outside the list.
    const StageData* CurrentStage() const;
    StageData* CurrentStage();
    SpriteRef PromptSprite() const;
    /// Active in the hierarchy, with a current stage whose canInteract is set.
    bool CanInteract() const;
    std::string GetPromptText(GameLanguage lang) const;
    std::string GetPromptText() const;

    void Interact();
    /// No list, an empty list or a negative index: 0; else min(index, count - 1).
    void SetStage(int index);
    void NextStage();
    void PreviousStage();
    void ResetStages();
    void SetCurrentStageCanInteract(bool value);
    void EnableCurrentStageInteract() { SetCurrentStageCanInteract(true); }
    void DisableCurrentStageInteract() { SetCurrentStageCanInteract(false); }
    void SetStageCanInteract(int index, bool value);
    bool HasStages() const { return !stages.empty(); }
};

}  // namespace farm
