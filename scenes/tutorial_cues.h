#pragma once
// The main scene's wiring from what the player does to the tutorial's waiting steps: a harvest,
// a sale, a planting, an animal taken to the recorder and a recorded voice each complete the step
// that asks for it. Each cue listens to the event of the action itself, never to a count compared
// with the one at the step's opening (other plots ripen, the wallet moves for other reasons). An
// action done before its step opened (the stall is in reach before the walk to it has counted,
// the shop is open early) is kept, also across launches, and ends its step once the step's pages
// are read, so no step waits for something the player has already done.
// While the purchase step waits and the player has chosen an animal in the open shop, the
// spotlight uncovers the shop's buy button; a tap beside the hole puts it away until the next
// choice (so the catalogue is never out of reach for long).
#include <array>
#include <string>

#include "farm/wheat_plots_system.h"
#include "platform/game_object.h"
#include "platform/handle.h"
#include "tutorial/universal_tutorial_2d.h"

namespace farm {

class AnimalPurchaseSystem;
class VoiceAnimalRecorder;
class WheatTradeSystem;

class TutorialCues : public Component {
  public:
    static constexpr const char* kTypeName = "TutorialCues";

    /// What a waiting step asks the player to do.
    enum class Action { Harvest = 0, Sell = 1, Plant = 2, Buy = 3, Record = 4 };
    static constexpr int kActionCount = 5;
    /// The kept actions, one bit per Action value.
    static constexpr const char* KeptActionsKey = "TutorialCues.KeptActions";

    Ref<UniversalTutorial2D> tutorial;
    Ref<WheatPlotsSystem> plots;
    Ref<WheatTradeSystem> trade;
    Ref<AnimalPurchaseSystem> shop;
    Ref<VoiceAnimalRecorder> recorder;
    Ref<GameObject> spotlight;  ///< the hole overlay over the buy button
    Ref<GameObject> buyButton;  ///< the shop card's buy button (active while the shop shows)

    std::string harvestStepId = "HarvestingWheat";
    std::string sellStepId = "SellWheat";
    std::string plantStepId = "PlantWheat";
    std::string buyStepId = "BuyAnimal";
    std::string recordStepId = "RecordAnimal";

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    /// The player did `action`: its step completes now when open, else once it opens and waits.
    void OnAction(Action action);
    /// Done before its step opened and not yet used to complete it.
    bool IsKept(Action action) const { return _kept[static_cast<size_t>(action)]; }
    /// An animal chosen in the shop's catalogue: the spotlight may show.
    void OnAnimalChosen();
    /// The tap beside the hole: the spotlight goes until the next choice.
    void DismissSpotlight();

  private:
    const std::string& StepOf(Action action) const;
    bool IsOpen(const std::string& id) const;
    void CompleteKeptActions();
    void Keep(Action action, bool kept);
    void LoadKept();
    void UpdateSpotlight();

    std::array<bool, kActionCount> _kept{};
    bool _animalChosen = false;
    Subscription _planted, _harvested, _sold, _recorderOpened, _voiceConfirmed;
};

}  // namespace farm
