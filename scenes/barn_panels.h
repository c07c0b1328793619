#pragma once
// The barn's two panels on the canvas: the upgrade panel ("Canvas/BarnPanel") and the saw repair
// panel ("Canvas/SawPanel") it opens. Both start hidden.
#include "platform/game_object.h"
#include "platform/ui.h"

namespace farm {

struct MainSceneContext;
class BarnUpgradeSystem;
class SawMiniGame;

struct SawPanel {
    GameObject& panel;
    SawMiniGame& game;    ///< on the saw
    Button& closeButton;  ///< hides the panel
};

/// "Canvas/SawPanel": the plank with the saw (the SawMiniGame), sawdust, the hint, the repair
/// bar, the done and not-done marks and the gold saw box. Needs the canvas.
SawPanel BuildSawPanel(MainSceneContext& scene);

struct BarnPanel {
    GameObject& panel;
    Button& repairButton;  ///< opens the saw's panel
};

/// "Canvas/BarnPanel": the barn picture, the three requirement rows, the repair bar, the repair
/// and upgrade buttons; all but the repair button set on `barn`. Needs the canvas.
BarnPanel BuildBarnPanel(MainSceneContext& scene, BarnUpgradeSystem& barn);

}  // namespace farm
