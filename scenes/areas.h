#pragma once
// The builders of the main scene, one per area of the farm, called in this order.
#include <string>
#include <vector>

#include "platform/game_object.h"

namespace farm {

class Operations;

/// What the builders share while the main scene is built; lives only during the build.
struct MainSceneContext {
    Engine& engine;
    Operations& ops;               ///< button wiring by name
    GameObject* canvas = nullptr;  ///< "Canvas", set by BuildUiRoot
    GameObject* topBar = nullptr;  ///< "Canvas/TopBar", set by BuildUiRoot
};

/// "Main Camera": the orthographic camera tagged MainCamera.
void BuildCamera(MainSceneContext& scene);
/// "World/Ground": the farm's ground, tiles "Tile1".."Tile4" covering its bounds.
void BuildWorldGround(MainSceneContext& scene);
/// "Canvas" (1920 × 1080 reference) and its top bar.
void BuildUiRoot(MainSceneContext& scene);
/// "Wallet" with the money and wheat labels on the top bar.
void BuildWalletArea(MainSceneContext& scene);
/// "Canvas/SettingsPanel" with its four buttons, and the "Audio" objects it switches.
void BuildSettingsArea(MainSceneContext& scene);
/// The farm's usable objects at their farm_layout paths (shop, trader's stall, barn, tractor,
/// eight plots, the animals' parent), "World/Player" and the interact button and prompt on the
/// canvas. Areas that plug panels into the objects (scenes/farm_objects.h) build after it.
void BuildFarmObjects(MainSceneContext& scene);
/// The farm to walk: "World/WalkAreas", "World/Fences", the house, the pond, trees, drop areas,
/// the draggable "World/Signpost", the camera following the player and "Canvas/TouchControls".
void BuildWalkableGround(MainSceneContext& scene);
/// "VoiceRecorder" and the hidden "Canvas/VoiceRecordPanel" where an animal's voice is recorded.
void BuildVoiceArea(MainSceneContext& scene);
/// "World/Tractor" with its upgrades, and the hidden "Canvas/TractorPanel" where they are bought.
void BuildTractorArea(MainSceneContext& scene);
/// "World/Plots" with the eight plots, their labels on "WorldLabels", and the hidden
/// "Canvas/WheatTimerPanel". After the tractor, which the plots read.
void BuildPlotsArea(MainSceneContext& scene);
/// The trader at "World/TraderStall" and the hidden "Canvas/TraderPanel" where wheat is haggled
/// over, bought and sold.
void BuildTraderArea(MainSceneContext& scene);
/// "AnimalShop" with the catalogue on "Canvas/AnimalShopPanel", the "Panels" switcher (group 3 is
/// the recording panel), opened from "World/Shop".
void BuildAnimalShopArea(MainSceneContext& scene);
/// "AnimalSpawnManager", the spawn points under "World/Animals" and the hidden "AnimalTemplates".
void BuildAnimalsArea(MainSceneContext& scene);
/// "Canvas/TipLine" along the bottom. Before the panels, so that an open panel covers it.
void BuildTipLineArea(MainSceneContext& scene);
/// "Canvas/MicrophoneNotice": the banner asking to allow the microphone while the player is
/// asked (over the tip line), and the refusal told on the status overlay, which covers it.
void BuildMicrophoneNoticeArea(MainSceneContext& scene);
/// "SfxMutePanels" over the shop and recording panels, and the status overlay "Canvas/Status".
void BuildShellArea(MainSceneContext& scene);
/// The BarnUpgradeSystem on "World/Barn", whose interaction opens the hidden "Canvas/BarnPanel";
/// the hidden "Canvas/SawPanel" opens from it. After the farm objects.
void BuildBarnArea(MainSceneContext& scene);
/// "FeedbackCues": the barn panel's level and the pops at a level, a phase or a purchase.
/// After the barn, tractor and shop.
void BuildFeedbackArea(MainSceneContext& scene);

/// "Tutorial" with the step tutorial and its cues, and "Canvas/Tutorial": the talking form, the
/// two intro acts and the arrow. Last, over every other panel, and after the objects it points at.
void BuildTutorialArea(MainSceneContext& scene);
/// "Canvas/Tutorial/WalkHint": how to walk on this device, while a walk step is open. After the
/// tutorial and the joystick.
void BuildWalkHint(MainSceneContext& scene);
/// The ids of the main scene's tutorial steps, in order.
const std::vector<std::string>& MainTutorialStepIds();
/// Shadows under who stands on the farm, living decorations, pressed buttons that shrink. After the
/// tutorial, so its buttons shrink too.
void BuildEffectsArea(MainSceneContext& scene);
/// The sound effects: "SfxPlayer" and its sources on "Audio/Sfx", and "SfxCues", which sounds
/// what happens on the farm. After every area whose components it listens to.
void BuildSfxArea(MainSceneContext& scene);
/// The scene's service components: push messages and the consent request.
void BuildServicesArea(MainSceneContext& scene);
/// "World/Decor": flowers and the sun, after the walk area (they keep off what it blocks).
void BuildDecorations(MainSceneContext& scene);
/// "ScreenLayout" on the canvas: the controls' places on narrow (portrait) windows. Last, once
/// every control it moves is built.
void BuildScreenFit(MainSceneContext& scene);
/// Every label on the canvas that no layout of its own sizes shrinks its font to fit its box
/// (button captions keep a margin from the sides); after every area has built its labels.
void BuildTextFit(MainSceneContext& scene);

}  // namespace farm
