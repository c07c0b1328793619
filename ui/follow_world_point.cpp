/*
 * Projects a world position through the main camera to screen pixels in each LateUpdate and moves
 * the element there, then pushes it down when it would reach over the bottom edge of a visible
 * bar.
 */
#include "ui/follow_world_point.h"

#include "platform/engine.h"
#include "platform/render.h"

namespace farm {

void FollowWorldPoint::Awake() {
    if (target) return;
    for (GameObject* o = &gameObject(); o; o = o->parent())
        if (o->GetComponent<Canvas>()) {
            target = Ref<GameObject>(o);
            break;
        }
    Follow();
}

void FollowWorldPoint::LateUpdate() {
    Follow();
}

void FollowWorldPoint::Follow() {
    GameObject* followed = target.get();
    RectTransform* rt = GetComponent<RectTransform>();
    Camera* camera = Camera::Main(engine());
    if (!followed || !rt || !camera) return;
    const Vec2 at = camera->WorldToScreenPoint(followed->position() + offset).xy();
    // Set before the overlap test, because the corners read below must belong to the new position.
    rt->SetScreenPosition(at);
    const RectTransform* bar = keepBelow.get();
    if (!bar || !bar->gameObject().activeInHierarchy()) return;
    // Screen pixels, origin bottom-left: corner 0 is the bottom left, corner 2 the top right.
    const float over = rt->GetWorldCorners()[2].y - bar->GetWorldCorners()[0].y;
    // An element top at 1050 over a bar bottom at 1000 gives 50, so the element drops 50 pixels.
    if (over > 0) rt->SetScreenPosition({at.x, at.y - over});
}

}  // namespace farm
