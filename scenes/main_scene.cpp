#include "scenes/main_scene.h"

#include "platform/engine.h"
#include "platform/operations.h"
#include "scenes/areas.h"

namespace farm {

void BuildMainScene(Engine& engine) {
    MainSceneContext scene{engine, engine.Require<Operations>()};
    // The UI root comes before the areas that put their panels and labels on it.
    BuildCamera(scene);
    BuildWorldGround(scene);
    BuildUiRoot(scene);
    BuildFarmObjects(scene);
    BuildWalkableGround(scene);
    BuildDecorations(scene);
    BuildWalletArea(scene);
    BuildSettingsArea(scene);
    BuildTipLineArea(scene);
    BuildVoiceArea(scene);
    BuildTractorArea(scene);
    BuildPlotsArea(scene);
    BuildTraderArea(scene);
    BuildBarnArea(scene);
    // The shop joins the recording panel; the shell mutes the panels built before it.
    BuildAnimalShopArea(scene);
    BuildAnimalsArea(scene);
    BuildFeedbackArea(scene);
    BuildTutorialArea(scene);
    BuildWalkHint(scene);
    BuildMicrophoneNoticeArea(scene);
    // The status overlay is drawn over everything, the tutorial's form and spotlight included.
    BuildShellArea(scene);
    BuildEffectsArea(scene);
    BuildSfxArea(scene);
    BuildServicesArea(scene);
    BuildScreenFit(scene);
    BuildTextFit(scene);
}

}  // namespace farm
