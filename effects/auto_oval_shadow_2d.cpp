/*
 * Places a shadow sprite at the foot of a target sprite. OnEnable finds or creates the
 * "AutoShadow" object and its renderer, and LateUpdate then refreshes look, size and position from
 * the target's current world bounds. Without a target, OnEnable creates nothing and LateUpdate
 * returns early.
 */
#include "effects/auto_oval_shadow_2d.h"
#include "platform/engine.h"

#include <algorithm>

namespace farm {

OvalShadowParams AutoOvalShadow2D::Params() const {
    return {texWidth, texHeight, softEdge, feather, pixelArt};
}

void AutoOvalShadow2D::ApplyLook(SpriteRenderer& shadow, const SpriteRenderer& from) {
    shadow.sprite = SharedOvalShadowSprite(engine(), Params());
    shadow.color = {shadowColor.r, shadowColor.g, shadowColor.b, alpha};
    shadow.sortingLayer = from.sortingLayer;
    // One step below the target in the same layer, so the shadow is drawn behind it.
    shadow.sortingOrder = from.sortingOrder - 1;
}

void AutoOvalShadow2D::OnEnable() {
    if (!target) target = gameObject().GetComponent<SpriteRenderer>();
    SpriteRenderer* from = target.get();
    if (!from) return;
    if (!shadowTransform) {
        // An existing "AutoShadow" is taken over before a new one is created, so shadows do not
        // pile up.
        GameObject* found = gameObject().Find("AutoShadow");
        if (!found) {
            found = &engine().CreateObject("AutoShadow");
            found->SetParent(&gameObject(), true);
        }
        shadowTransform = found;
    }
    GameObject* shadowObject = shadowTransform.get();
    if (!shadowRenderer) {
        SpriteRenderer* r = shadowObject->GetComponent<SpriteRenderer>();
        shadowRenderer = r ? r : &shadowObject->AddComponent<SpriteRenderer>();
    }
    ApplyLook(*shadowRenderer.get(), *from);
    Vec3 at = shadowObject->localPosition();
    at.z = 0.1f;
    shadowObject->SetLocalPosition(at);
}

void AutoOvalShadow2D::LateUpdate() {
    SpriteRenderer* from = target.get();
    GameObject* shadowObject = shadowTransform.get();
    SpriteRenderer* shadow = shadowRenderer.get();
    if (!from || !shadowObject || !shadow || !from->sprite) return;
    ApplyLook(*shadow, *from);

    const Rect box = from->WorldBounds();
    const Vec2 c = box.Center();
    const Vec2 e{box.width / 2, box.height / 2};
    const Vec2 own = shadow->sprite ? shadow->sprite->worldSize() : Vec2{0, 0};
    if (own.x >= 0.0001f && own.y >= 0.0001f) {
        // Scale is wanted size over the sprite's own size: a target 2 wide wants 2 * 0.75 = 1.5,
        // which for a sprite 0.96 wide is about 1.56.
        shadowObject->SetLocalScale({std::max(minSize.x, 2 * e.x * widthFactor) / own.x,
                                     std::max(minSize.y, 2 * e.y * heightFactor) / own.y, 1});
    }
    const Vec3 at = shadowObject->position();
    // c.y - e.y is the bottom edge of the bounds; z keeps the value it had.
    shadowObject->SetPosition({c.x + xOffset, c.y - e.y - yOffset, at.z});
}

}  // namespace farm
