#include "ui/follow_world_point.h"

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
    rt->SetScreenPosition(camera->WorldToScreenPoint(followed->position() + offset).xy());
}

}  // namespace farm
