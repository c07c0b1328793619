#include "platform/engine.h"
#include "platform/render.h"
#include "scenes/areas.h"
#include "ui/keep_view_width.h"

namespace farm {

void BuildCamera(MainSceneContext& scene) {
    GameObject& object = scene.engine.CreateObject("Main Camera");
    object.tag = "MainCamera";
    object.SetLocalPosition({0, 0, -10});
    auto& camera = object.AddComponent<Camera>();
    camera.orthographic = true;
    camera.orthographicSize = 5;
    object.AddComponent<KeepViewWidth>();  // a portrait phone still sees across the yard
}

}  // namespace farm
