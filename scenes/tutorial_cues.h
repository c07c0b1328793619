#pragma once
// The main scene's wiring from what the player does to the tutorial's waiting steps: a harvest,
// a sale, a planting, a purchase and a recorded voice each complete the step that asks for it.
// Each cue compares the game's state with what it was when the step opened, so that only the
// player's own action ends the step. While the purchase step waits and the player has chosen an
// animal in the open shop, the spotlight uncovers the shop's buy button; a tap beside the hole
// puts it away until the next choice (so the catalogue is never out of reach for long).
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
    Ref<GameObject> spotlight;    ///< the hole overlay over the buy button
    Ref<GameObject> buyButton;    ///< the shop card's buy button (active while the shop shows)

    std::string harvestStepId = "HarvestingWheat";
    std::string sellStepId = "SellWheat";
    std::string plantStepId = "PlantWheat";
    std::string buyStepId = "BuyAnimal";
    std::string recordStepId = "RecordAnimal";

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    /// An animal chosen in the shop's catalogue: the spotlight may show.
    void OnAnimalChosen();
    /// The tap beside the hole: the spotlight goes until the next choice.
    void DismissSpotlight();

  private:
    bool IsOpen(const std::string& id) const;
    int GrowingPlots() const;
    void TakeBaseline();
    void UpdateSpotlight();

    int _seenStep = -2;
    int _baseWheat = 0;
    float _baseMoney = 0;
    int _baseGrowing = 0;
    bool _animalChosen = false;
    Subscription _voiceSubscription;
};

}  // namespace farm
