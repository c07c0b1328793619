#pragma once
// Shows progress where it happens: the barn panel's level figure, and a short pop of the thing
// that changed when the barn gains a level, the tractor a phase or a purchase, or an animal is
// bought. Reads a few counters each frame and acts only when one of them moves.
#include <vector>

#include "effects/scale_pop.h"
#include "platform/game_object.h"
#include "platform/handle.h"
#include "platform/ui.h"

namespace farm {

class AnimalPurchaseSystem;
class Interactable2D;
class BarnUpgradeSystem;
class TractorUpgradeSystem;

class FeedbackCues : public Component {
  public:
    static constexpr const char* kTypeName = "FeedbackCues";
    /// Its operations for scripts and its values for the scene dump.
    static void Declare(Declaration<FeedbackCues>& d);

    Ref<BarnUpgradeSystem> barn;
    Ref<TractorUpgradeSystem> tractor;
    Ref<AnimalPurchaseSystem> shop;
    Ref<Text> barnLevelFigure;                ///< "level/levels"
    Ref<Interactable2D> barnInteractable;     ///< its prompt shows the barn of the current level
    std::vector<Ref<ScalePop>> barnPops;      ///< at a barn level
    std::vector<Ref<ScalePop>> phasePops;     ///< at a tractor phase
    std::vector<Ref<ScalePop>> upgradePops;   ///< at a tractor purchase within a phase
    std::vector<Ref<ScalePop>> purchasePops;  ///< at an animal bought

    void Start() override;
    void Update() override;

  private:
    struct Counters {
        int barnLevel = 0, barnLevels = 0, tractorLevel = 0, tractorProgress = 0;
        bool pendingPurchase = false;
    };
    Counters Read() const;
    void ShowBarnLevel(const Counters& c);

    Counters _seen;
    bool _started = false;
};

/// The pop on the object (added once, shared by every cue that pops it).
ScalePop& PopOf(GameObject& object);

}  // namespace farm
