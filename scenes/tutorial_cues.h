#pragma once
// The main scene's wiring from what the player does to the tutorial's waiting steps: a harvest,
// a sale, a planting, a purchase and a recorded voice each complete the step that asks for it.
// Each cue compares the game's state with what it was when the step opened, so that only the
// player's own action ends the step.
#include <string>

#include "core/currency_storage.h"
#include "farm/wheat_plots_system.h"
#include "platform/engine.h"
#include "tutorial/universal_tutorial_2d.h"

namespace farm {

class VoiceAnimalRecorder;

class TutorialCues : public Component {
  public:
    static constexpr const char* kTypeName = "TutorialCues";

    Ref<UniversalTutorial2D> tutorial;
    Ref<CurrencyStorage> wallet;
    Ref<WheatPlotsSystem> plots;
    Ref<VoiceAnimalRecorder> recorder;
    Ref<GameObject> recordPanel;  ///< shown once an animal is bought

    std::string harvestStepId = "HarvestingWheat";
    std::string sellStepId = "SellWheat";
    std::string plantStepId = "PlantWheat";
    std::string buyStepId = "BuyAnimal";
    std::string recordStepId = "RecordAnimal";

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    bool IsOpen(const std::string& id) const;
    int GrowingPlots() const;
    void TakeBaseline();

    int _seenStep = -2;
    int _baseWheat = 0;
    float _baseMoney = 0;
    int _baseGrowing = 0;
    Subscription _voiceSubscription;
};

}  // namespace farm
