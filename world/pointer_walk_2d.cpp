/*
 * Update has two states: at rest it waits for a press that may start a walk, and while holding it
 * re-aims each frame until the button is released or no camera is found. The result stays in
 * `_direction`, which PlayerMove2D reads as if it were the stick.
 */
#include "world/pointer_walk_2d.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/operations.h"
#include "platform/ui.h"
#include "world/drag_to_move_2d.h"

namespace farm {

void PointerWalk2D::Declare(Declaration<PointerWalk2D>& d) {
    d.Dump("walking", &PointerWalk2D::_holding);
}

// A button still down after re-enabling does not resume the walk; that takes a new press.
void PointerWalk2D::OnDisable() {
    _holding = false;
    _direction = {};
}

void PointerWalk2D::Update() {
    const Input& in = engine().Get<Input>();
    Vec2 world;
    if (!_holding) {
        _direction = {};
        if (!in.GetMouseButtonDown(0)) return;
        const UiEvents* ui = engine().registry().Find<UiEvents>();
        if (ui && ui->IsPressOverUi(Input::kMouseId)) return;
        // Asked only at the press: a walk under way goes on when the pointer later passes over the
        // UI or a draggable object.
        if (!ScreenToWorld(in.mousePosition(), world) || OnDraggable(world)) return;
        _holding = true;
    } else if (!in.GetMouseButton(0) || !ScreenToWorld(in.mousePosition(), world)) {
        _holding = false;
        _direction = {};
        return;
    }
    // The pointer's world point moves as the camera follows the player: aim afresh each frame.
    const GameObject* from = walker.get();
    if (!from) from = &gameObject();
    Vec2 to = world - from->position().xy();
    float length = std::sqrt(to.x * to.x + to.y * to.y);
    // A pointer (3, 4) away gives (0.6, 0.8); a stopDistance of 0 or more also keeps a zero length
    // out of the division.
    _direction = length > stopDistance ? to * (1 / length) : Vec2{};
}

bool PointerWalk2D::ScreenToWorld(Vec2 screen, Vec2& world) const {
    Camera* c = cam.get();
    if (!c) c = Camera::Main(engine());
    if (!c) return false;
    world = c->ScreenToWorldPoint({screen.x, screen.y, 0}).xy();
    return true;
}

bool PointerWalk2D::OnDraggable(Vec2 world) {
    int n = Physics2D::Of(engine()).OverlapPoint(world, draggableMask, _hits);
    for (int i = 0; i < n; ++i) {
        Collider2D* hit = _hits[static_cast<size_t>(i)];
        const DragToMove2D* drag = hit->gameObject().GetComponent<DragToMove2D>();
        if (drag && drag->isActiveAndEnabled() && drag->dragCollider.get() == hit) return true;
    }
    return false;
}

}  // namespace farm
