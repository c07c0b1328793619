#include "platform/engine.h"
#include "scenes/areas.h"
#include "scenes/ui_build.h"
#include "ui/save_failure_notice.h"

namespace farm {

namespace {
constexpr float kTopBarHeight = 170;
}  // namespace

void BuildUiRoot(MainSceneContext& scene) {
    Engine& engine = scene.engine;
    GameObject& canvasObject = MakeCanvas(engine, "Canvas").gameObject();

    GameObject& topBar = MakeUi(engine, "TopBar", canvasObject, UiBox::TopStrip(kTopBarHeight));
    AddImage(topBar, "topbar", palette::kBar).raycastTarget = false;

    // Watches the saves from the first frame; it speaks through the status overlay.
    engine.CreateObject("SaveFailureNotice", &canvasObject).AddComponent<SaveFailureNotice>();

    scene.canvas = &canvasObject;
    scene.topBar = &topBar;
}

}  // namespace farm
