/*
 * Gives an object one point on the screen: a RectTransform decides when there is one, and only
 * without it is the main camera needed.
 */
#include "app/screen_point.h"

#include "platform/engine.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace farm {

bool ScreenPointOf(const GameObject& object, Vec2& out, std::string& error) {
    if (const RectTransform* rect = object.GetComponent<RectTransform>()) {
        auto corners = rect->GetWorldCorners();
        // Corners 0 and 2 at (100, 40) and (300, 80) give (200, 60).
        out = {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
        return true;
    }
    Camera* camera = Camera::Main(object.engine());
    if (!camera) {
        error = "no camera to place " + object.Path() + " on the screen";
        return false;
    }
    out = camera->WorldToScreenPoint(object.position()).xy();
    return true;
}

}  // namespace farm
