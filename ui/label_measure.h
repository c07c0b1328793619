#pragma once
// What layouts that fit boxes to text need: a label's text measured as it is drawn, and where an
// element sits in its canvas before any pulse or turn.
#include "platform/text_metrics.h"
#include "platform/ui.h"

namespace farm {

/// Screen pixels per canvas unit of the canvas the object is drawn on (1 without one).
float CanvasScaleOf(const GameObject& object);

/// The label's text at its own size and weight, wrapped at `wrapWidth` canvas units (0: only at
/// line breaks). Empty when nothing measures text in this run.
TextExtent MeasureLabel(const Text& label, float wrapWidth);

/// The element's rectangle in canvas units of its root canvas (origin at the canvas's centre),
/// leaving out the scale and turn of the element and its parents: the place the layout gives it,
/// whatever a pulse does to it.
Rect LayoutRect(const RectTransform& rect);

}  // namespace farm
