/*
 * Runs a drag as a small state machine driven by Update. While idle, it looks for a new press that
 * lands on the drag collider and remembers the pointer, the start position and the grab offset.
 * While dragging, it follows that same pointer until PointerState reports a release, then Drop
 * either raises the event or puts the object back. Switching the component off also ends the drag.
 */
#include "world/drag_to_move_2d.h"

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/ui.h"

namespace farm {

// The drag state is left out as well, so a copy made in mid-drag starts idle.
DragToMove2D::DragToMove2D(const DragToMove2D& o)
    : Component(o),
      cam(o.cam),
      dragCollider(o.dragCollider),
      dropCheckPoint(o.dropCheckPoint),
      dropCheckRadius(o.dropCheckRadius),
      validDropMask(o.validDropMask),
      blockedDropMask(o.blockedDropMask) {}  // listeners belong to the original

void DragToMove2D::Awake() {
    if (!dragCollider) dragCollider = GetComponent<Collider2D>();
    if (!dropCheckPoint) dropCheckPoint = &gameObject();
    // Dragging keeps this depth from waking, since the pointer gives only x and y; a failed drop
    // restores the whole `_startPos`, its z included.
    _startZ = gameObject().position().z;
}

void DragToMove2D::OnDisable() {
    // Switched off mid-drag: the object goes back rather than staying where the finger left it.
    if (_dragging) gameObject().SetPosition(_startPos);
    _dragging = false;
    _pointerId = kNoPointer;
}

void DragToMove2D::Update() {
    Vec2 screen, world;
    if (!_dragging) {
        int id = kNoPointer;
        Collider2D* col = dragCollider.get();
        // The camera is asked last, so its warning can appear only once there is a press and a
        // collider to test.
        if (!FindPress(screen, id) || !col || !ScreenToWorld(screen, world)) return;
        if (!col->OverlapPoint(world)) return;
        _dragging = true;
        _pointerId = id;
        _startPos = gameObject().position();
        // Keeps the grabbed spot under the pointer. An object at (5, 2) pressed at (5.5, 2) gets
        // the offset (-0.5, 0), so moving the pointer to (7, 3) puts it at (6.5, 3) and not with
        // its centre under the finger.
        _grabOffset = _startPos.xy() - world;
        return;
    }
    int state = PointerState(screen);
    // A release does not move the object, so the drop is tested where the last held frame left it.
    if (state > 0 && ScreenToWorld(screen, world)) {
        Vec2 at = world + _grabOffset;
        gameObject().SetPosition({at.x, at.y, _startZ});
    }
    if (state < 0) Drop();
}

bool DragToMove2D::FindPress(Vec2& screen, int& pointerId) const {
    const Input& in = engine().Get<Input>();
    const UiEvents* ui = engine().registry().Find<UiEvents>();
    for (int i = 0; i < in.touchCount(); ++i) {
        Touch t = in.GetTouch(i);
        if (t.phase != Touch::Began) continue;
        // A press on the joystick or a button belongs to the UI, not to the farm below it.
        if (ui && ui->IsPressOverUi(t.fingerId)) return false;
        screen = t.position;
        pointerId = t.fingerId;
        return true;
    }
    // The mouse is looked at only when no touch began in this frame.
    if (in.GetMouseButtonDown(0)) {
        if (ui && ui->IsPressOverUi(kMousePointer)) return false;
        screen = in.mousePosition();
        pointerId = kMousePointer;
        return true;
    }
    return false;
}

int DragToMove2D::PointerState(Vec2& screen) const {
    const Input& in = engine().Get<Input>();
    if (_pointerId == kMousePointer) {
        screen = in.mousePosition();
        // The release is tested before the held state, so that a drag ends in the frame the button
        // goes up.
        if (in.GetMouseButtonUp(0)) return -1;
        return in.GetMouseButton(0) ? 1 : 0;
    }
    for (int i = 0; i < in.touchCount(); ++i) {
        Touch t = in.GetTouch(i);
        if (t.fingerId != _pointerId) continue;
        screen = t.position;
        if (t.phase == Touch::Ended || t.phase == Touch::Canceled) return -1;
        return t.phase == Touch::Moved || t.phase == Touch::Stationary ? 1 : 0;
    }
    return -1;  // the finger is gone
}

bool DragToMove2D::ScreenToWorld(Vec2 screen, Vec2& world) const {
    Camera* c = cam.get();
    if (!c) c = Camera::Main(engine());
    if (!c) {
        if (!_warnedNoCamera) {
            _warnedNoCamera = true;
            engine().log().Warning("DragToMove2D: no camera to turn a press on " +
                                   gameObject().Path() + " into a world point.");
        }
        return false;
    }
    world = c->ScreenToWorldPoint({screen.x, screen.y, 0}).xy();
    return true;
}

void DragToMove2D::Drop() {
    // The state is cleared before the event is raised, so listeners see IsDragging as false.
    _dragging = false;
    _pointerId = kNoPointer;
    if (CanDropHere()) {
        DroppedSuccessfully.Raise(*this);
        return;
    }
    gameObject().SetPosition(_startPos);
}

bool DragToMove2D::CanDropHere() {
    GameObject* point = dropCheckPoint.get();
    if (!point) point = &gameObject();
    Vec2 centre = point->position().xy();
    Physics2D& physics = Physics2D::Of(engine());
    const Collider2D* own = dragCollider.get();
    // Blocking areas are tested first and win where they overlap a valid one. The object's own
    // collider is skipped in both passes, or it could block its own drop or count as its own drop
    // area.
    int n = physics.OverlapCircle(centre, dropCheckRadius, blockedDropMask, _hits);
    for (int i = 0; i < n; ++i)
        if (_hits[static_cast<size_t>(i)] != own) return false;
    n = physics.OverlapCircle(centre, dropCheckRadius, validDropMask, _hits);
    for (int i = 0; i < n; ++i)
        if (_hits[static_cast<size_t>(i)] != own) return true;
    return false;
}

}  // namespace farm
