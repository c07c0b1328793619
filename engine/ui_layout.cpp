/*
 * Computes where UI rectangles lie on the screen and maps screen points back into them.
 * CanvasFrame gives the root canvas the whole screen, and ChildFrame places a rectangle in its
 * parent's frame; FrameOf and ParentFrameOf call each other up the parent chain to find that
 * frame. Nothing is cached here, so the RectTransform queries follow the current anchors, scales
 * and screen size, at the cost of a walk per call.
 */
#include <algorithm>
#include <cmath>

#include "engine/ui_frame.h"
#include "platform/engine.h"
#include "platform/operations.h"

namespace farm {

// --- canvas scaling ---

// Blends in log space so that halfway between a 2x wider and a 2x taller screen scales by 1.
float Canvas::scaleFactor() const {
    const Screen& screen = engine().Get<Screen>();
    if (screen.width <= 0 || screen.height <= 0 || !(referenceResolution.x > 0) ||
        !(referenceResolution.y > 0))
        return 1;
    // On a 2000x1000 screen with a 1000x1000 reference the logs are 1 and 0: match 0 gives scale
    // 2, match 1 gives 1, and 0.5 gives about 1.41.
    float logWidth = std::log2(screen.width / referenceResolution.x);
    float logHeight = std::log2(screen.height / referenceResolution.y);
    float match = std::isfinite(matchWidthOrHeight) ? Clamp01(matchWidthOrHeight) : 0.5f;
    return std::exp2(Lerp(logWidth, logHeight, match));
}

// --- frames ---

bool Affine2::Invert(Affine2& out) const {
    float det = a * d - b * c;
    // On failure `out` stays untouched. It must be another object than this one, since a is read
    // again after out.a is written.
    if (!(std::fabs(det) > 1e-12f)) return false;
    float inv = 1 / det;
    out.a = d * inv;
    out.b = -b * inv;
    out.c = -c * inv;
    out.d = a * inv;
    out.tx = -(out.a * tx + out.c * ty);
    out.ty = -(out.b * tx + out.d * ty);
    return true;
}

void UiFrame::Corners(Vec2 out[4]) const {
    float x0 = rect.x, y0 = rect.y, x1 = rect.x + rect.width, y1 = rect.y + rect.height;
    out[0] = toScreen.Apply({x0, y0});
    out[1] = toScreen.Apply({x0, y1});
    out[2] = toScreen.Apply({x1, y1});
    out[3] = toScreen.Apply({x1, y0});
}

bool UiFrame::Contains(Vec2 screen) const {
    Affine2 inv;
    // Tests the point in the rectangle's own space, so a turned rectangle needs no special case; a
    // collapsed one contains nothing.
    return toScreen.Invert(inv) && rect.Contains(inv.Apply(screen));
}

UiFrame CanvasFrame(const Canvas* canvas, const Screen& screen) {
    float s = canvas ? canvas->scaleFactor() : 1;
    if (!(s > 0) || !std::isfinite(s)) s = 1;
    // A 1920x1080 screen at scale 2 is 960x540 units, from (-480, -270), with the origin at the
    // centre of the screen.
    float w = screen.width / s, h = screen.height / s;
    UiFrame f;
    f.toScreen = {s, 0, 0, s, screen.width / 2.0f, screen.height / 2.0f};
    f.rect = {-w / 2, -h / 2, w, h};
    return f;
}

UiFrame ChildFrame(const RectTransform& rt, const UiFrame& parent) {
    const Rect& p = parent.rect;
    Vec2 aMin{p.x + rt.anchorMin.x * p.width, p.y + rt.anchorMin.y * p.height};
    Vec2 aMax{p.x + rt.anchorMax.x * p.width, p.y + rt.anchorMax.y * p.height};
    // With both anchors at one point the size is sizeDelta itself; with anchors 0 and 1 in a
    // parent 200 wide, a sizeDelta of -20 gives 180.
    Vec2 size = (aMax - aMin) + rt.sizeDelta;
    // anchoredPosition places the pivot relative to the pivot-weighted point between the anchors.
    Vec2 pivotAt{Lerp(aMin.x, aMax.x, rt.pivot.x) + rt.anchoredPosition.x,
                 Lerp(aMin.y, aMax.y, rt.pivot.y) + rt.anchoredPosition.y};
    const GameObject& o = rt.gameObject();
    float turn = o.localRotation().EulerZ() * kPi / 180.0f;
    float cs = std::cos(turn), sn = std::sin(turn);
    float sx = o.localScale().x, sy = o.localScale().y;
    // Scales, then turns, then shifts to the pivot. The rectangle's origin is its pivot, so scale
    // and turn happen around it.
    Affine2 local{cs * sx, sn * sx, -sn * sy, cs * sy, pivotAt.x, pivotAt.y};
    UiFrame f;
    f.toScreen = parent.toScreen * local;
    f.rect = {-rt.pivot.x * size.x, -rt.pivot.y * size.y, size.x, size.y};
    return f;
}

Canvas* RootCanvasOf(const GameObject& object) {
    Canvas* root = nullptr;
    for (const GameObject* o = &object; o; o = o->parent())
        if (Canvas* c = o->GetComponent<Canvas>()) root = c;
    return root;
}

bool IsRootCanvasObject(const GameObject& object) {
    if (!object.GetComponent<Canvas>()) return false;
    for (const GameObject* o = object.parent(); o; o = o->parent())
        if (o->GetComponent<Canvas>()) return false;
    return true;
}

UiFrame ParentFrameOf(const RectTransform& rt) {
    const GameObject& self = rt.gameObject();
    for (const GameObject* o = self.parent(); o; o = o->parent()) {
        // Objects without a rectangle are passed over. A root canvas with a RectTransform gets its
        // frame through FrameOf; the check below serves one without.
        if (const RectTransform* up = o->GetComponent<RectTransform>()) return FrameOf(*up);
        if (IsRootCanvasObject(*o))
            return CanvasFrame(o->GetComponent<Canvas>(), rt.engine().Get<Screen>());
    }
    return CanvasFrame(nullptr, rt.engine().Get<Screen>());
}

UiFrame FrameOf(const RectTransform& rt) {
    const GameObject& o = rt.gameObject();
    if (IsRootCanvasObject(o))
        return CanvasFrame(o.GetComponent<Canvas>(), rt.engine().Get<Screen>());
    return ChildFrame(rt, ParentFrameOf(rt));
}

// --- RectTransform ---

void RectTransform::Declare(Declaration<RectTransform>& d) {
    d.Dump("screenRect", [](const RectTransform& rt, Json& v) {
        // Hundredths of a pixel: enough for any layout check, free of float noise.
        auto px = [](float x) { return std::round(static_cast<double>(x) * 100) / 100; };
        Rect r = rt.ScreenRect();
        v = Json::array({px(r.x), px(r.y), px(r.width), px(r.height)});
    });
}

Rect RectTransform::ScreenRect() const {
    Vec2 c[4];
    FrameOf(*this).Corners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    // A turn can make any corner the extreme one: a 100x100 square turned by 45 degrees gives a
    // box about 141 wide.
    for (const Vec2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect RectTransform::rect() const {
    return FrameOf(*this).rect;
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
    Vec2 c[4];
    FrameOf(*this).Corners(c);
    return {Vec3(c[0]), Vec3(c[1]), Vec3(c[2]), Vec3(c[3])};
}

bool RectTransform::ScreenPointToLocalPoint(Vec2 screen, Vec2& local) const {
    Affine2 inv;
    if (!FrameOf(*this).toScreen.Invert(inv)) return false;
    local = inv.Apply(screen);
    return true;
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
    return FrameOf(*this).Contains(screen);
}

Vec2 RectTransform::ScreenPosition() const {
    return FrameOf(*this).toScreen.Apply({0, 0});
}

void RectTransform::SetScreenPosition(Vec2 screen) {
    if (IsRootCanvasObject(gameObject())) return;  // the canvas always covers the screen
    UiFrame parent = ParentFrameOf(*this);
    Affine2 inv;
    if (!parent.toScreen.Invert(inv)) return;
    Vec2 at = inv.Apply(screen);
    const Rect& p = parent.rect;
    // The same pivot-weighted point as in ChildFrame; the two must change together, or the pivot
    // would land elsewhere. In a parent that starts at -100 and is 200 wide, centred anchors put
    // it at 0, so a target at 30 stores 30.
    Vec2 reference{p.x + Lerp(anchorMin.x, anchorMax.x, pivot.x) * p.width,
                   p.y + Lerp(anchorMin.y, anchorMax.y, pivot.y) * p.height};
    anchoredPosition = at - reference;
}

}  // namespace farm
