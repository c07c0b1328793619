#pragma once
// Where a UI rectangle lies: its rectangle in its own space (canvas units, pivot at the origin) and
// the mapping from that space to screen pixels. The layout, the draw lists and the raycasts all
// derive rectangles through these functions so that they agree.
#include "platform/ui.h"

namespace farm {

/// x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /// This mapping after `inner`.
    Affine2 operator*(const Affine2& inner) const {
        return {a * inner.a + c * inner.b,        b * inner.a + d * inner.b,
                a * inner.c + c * inner.d,        b * inner.c + d * inner.d,
                a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
    }
    /// False when the mapping collapses (a zero scale).
    bool Invert(Affine2& out) const;
};

struct UiFrame {
    Affine2 toScreen;
    Rect rect;  ///< in the element's own space
    /// Corners in screen pixels: bottom-left, top-left, top-right, bottom-right.
    void Corners(Vec2 out[4]) const;
    bool Contains(Vec2 screen) const;
};

/// The canvas's own frame: the whole screen in canvas units, centred. Without a canvas, scale 1.
UiFrame CanvasFrame(const Canvas* canvas, const Screen& screen);
/// A rectangle laid out inside its parent's frame (anchors, pivot, offsets, scale and z turn).
UiFrame ChildFrame(const RectTransform& rt, const UiFrame& parent);
/// The frame `rt` lies in: its nearest parent rectangle's, or the canvas's.
UiFrame ParentFrameOf(const RectTransform& rt);
UiFrame FrameOf(const RectTransform& rt);

}  // namespace farm
