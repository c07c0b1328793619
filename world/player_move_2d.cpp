/*
 * Update turns the devices into one input vector and picks the picture; FixedUpdate moves the body
 * by the latest vector, so reading and drawing go by frames and movement by physics steps. A step
 * is accepted only if sample points of the collider's box at the new place hit the walkable mask.
 * WalkArea2D makes its own collider a trigger, so that such ground does not block bodies.
 */
#include "world/player_move_2d.h"
#include "platform/engine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

namespace farm {

namespace {

// Longer than 1: scaled to 1 (to zero when it is almost nothing).
Vec2 LimitToOne(Vec2 v) {
    float sq = v.x * v.x + v.y * v.y;
    // Shorter input passes unchanged, so a half-tilted stick walks at half speed, while (1, 1)
    // becomes about (0.71, 0.71) and a diagonal is no faster.
    if (sq <= 1) return v;
    float length = std::sqrt(sq);
    return length > 0.00001f ? v * (1 / length) : Vec2{};
}

}  // namespace

void PlayerMove2D::Awake() {
    _rb = GetComponent<Rigidbody2D>();
    _col = GetComponent<Collider2D>();
    if (Rigidbody2D* rb = _rb.get()) {
        // FixedUpdate alone places the body: gravity must not pull it nor contacts turn it, and
        // interpolation smooths the drawing between physics steps.
        rb->gravityScale = 0;
        rb->freezeRotation = true;
        rb->interpolation = Rigidbody2D::Interpolation::Interpolate;
    }
    if (!spriteRenderer) spriteRenderer = gameObject().GetComponentInChildren<SpriteRenderer>(true);
    if (SpriteRenderer* r = spriteRenderer.get(); r && defualtSprite) r->sprite = defualtSprite;
}

void PlayerMove2D::Update() {
    ReadInput();
    bool walking = _input.Length() > movingThreshold;
    _state = walking ? PlayerState::Active : PlayerState::Defualt;
    SpriteRenderer* r = spriteRenderer.get();
    // With invertFlipX set, x = 0.5 mirrors and x = -0.5 does not; with x near zero the last
    // facing stays.
    if (flipByX && r && std::fabs(_input.x) > 0.001f) r->flipX = (_input.x < 0) != invertFlipX;
    UpdateVisual(walking);
}

void PlayerMove2D::ReadInput() {
    Vec2 j;
    if (Joystick* stick = joystick.get()) j = LimitToOne({stick->Horizontal(), stick->Vertical()});
    // The mouse walks only where the stick is at rest: a finger on the stick wins.
    if (PointerWalk2D* walk = pointerWalk.get(); walk && j.x * j.x + j.y * j.y <= 0.0001f)
        j = walk->Direction();
    const Input& in = engine().Get<Input>();
    Vec2 k = LimitToOne({in.GetAxis("Horizontal"), in.GetAxis("Vertical")});
    if (joystickOverridesKeyboard)
        _input = j.x * j.x + j.y * j.y > 0.0001f ? j : k;
    else
        _input = LimitToOne(j + k);
}

void PlayerMove2D::UpdateVisual(bool isMoving) {
    if (!spriteRenderer) return;
    if (!isMoving) {
        // Each walk thus starts with activeFrame1 for its full time.
        _walkToggle = false;
        _walkTimer = 0;
        Show(defualtSprite);
        return;
    }
    _walkTimer += engine().time().deltaTime;
    float f = std::max(0.02f, walkFrameTime);
    if (_walkTimer >= f) {
        _walkToggle = !_walkToggle;
        // The remainder is carried over: 0.13 against 0.12 leaves 0.01, which keeps the rhythm
        // even.
        _walkTimer -= f;
    }
    const SpriteRef& wanted = _walkToggle ? activeFrame2 : activeFrame1;
    Show(wanted ? wanted : (activeFrame1 ? activeFrame1 : activeFrame2));
}

void PlayerMove2D::Show(const SpriteRef& sprite) {
    SpriteRenderer* r = spriteRenderer.get();
    if (r && sprite && r->sprite != sprite) r->sprite = sprite;
}

void PlayerMove2D::FixedUpdate() {
    Rigidbody2D* rb = _rb.get();
    if (!rb || !_col) {
        if (!_warnedMissingBody) {
            _warnedMissingBody = true;
            engine().log().Warning("PlayerMove2D: " + gameObject().Path() +
                                   " needs a Rigidbody2D and a Collider2D to walk.");
        }
        return;
    }
    float dt = engine().time().fixedDeltaTime;
    Vec2 p = rb->position();
    Vec2 horizontal{p.x + _input.x * moveSpeed * dt, p.y};
    if (IsColliderInsideWalkableAt(horizontal)) p = horizontal;
    // Starts from the x already accepted: at speed 5 and a step of 0.02 s, full input tries 0.1
    // units, and a refused x still lets y move.
    Vec2 vertical{p.x, p.y + _input.y * moveSpeed * dt};
    if (IsColliderInsideWalkableAt(vertical)) p = vertical;
    rb->MovePosition(p);
}

bool PlayerMove2D::IsColliderInsideWalkableAt(Vec2 targetPos) const {
    if (walkableMask == 0) return true;
    const Collider2D* col = _col.get();
    if (!col) return true;
    Vec2 e = col->bounds().extents;
    float left = targetPos.x - e.x + inset, right = targetPos.x + e.x - inset;
    float bottom = targetPos.y - e.y + inset, top = targetPos.y + e.y - inset;
    // An inset larger than the half size turns the box inside out: extent 0.01 with inset 0.02
    // puts left 0.02 beyond right. Such a box counts as walkable.
    if (left > right || bottom > top) return true;
    const std::array<Vec2, 4> corners = {
        {{left, bottom}, {left, top}, {right, bottom}, {right, top}}};
    for (Vec2 c : corners)
        if (!IsWalkablePoint(c)) return false;
    if (samplePoints < 8) return true;
    // Edge midpoints catch a gap narrower than the box that lies between two good corners.
    float midX = (left + right) / 2, midY = (bottom + top) / 2;
    const std::array<Vec2, 4> edges = {{{midX, bottom}, {midX, top}, {left, midY}, {right, midY}}};
    for (Vec2 c : edges)
        if (!IsWalkablePoint(c)) return false;
    return true;
}

bool PlayerMove2D::IsWalkablePoint(Vec2 p) const {
    // One slot is enough, since only whether something was hit matters.
    Collider2D* hit = nullptr;
    return Physics2D::Of(engine()).OverlapPoint(p, walkableMask, std::span<Collider2D*>(&hit, 1)) >
           0;
}

void WalkArea2D::Awake() {
    _col = GetComponent<Collider2D>();
    if (Collider2D* c = _col.get())
        c->isTrigger = true;
    else
        engine().log().Warning("WalkArea2D: " + gameObject().Path() + " has no Collider2D.");
}

}  // namespace farm
