/*
 * Fits a strip and its text to each other within a free area. LateUpdate compares the text, font
 * size, canvas scale and area with those of the last fit and calls Refresh only when one differs.
 * Refresh records these four, measures the wrapped text, then places the strip and the text's
 * rectangle.
 */
#include "ui/fit_to_text.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/operations.h"
#include "ui/label_measure.h"

namespace farm {

void FitToText::Declare(Declaration<FitToText>& d) {
    d.Operation("Refresh", &FitToText::Refresh);
}

void FitToText::LateUpdate() {
    const Text* text = label.get();
    const RectTransform* space = area.get();
    if (!text || !space) return;
    // A change of padding or minSize alone is not noticed here; it takes a direct call of Refresh.
    if (text->text == _fittedText && text->fontSize == _fittedFontSize &&
        CanvasScaleOf(gameObject()) == _fittedScale && LayoutRect(*space) == _fittedArea)
        return;
    Refresh();
}

void FitToText::Refresh() {
    Text* text = label.get();
    const RectTransform* space = area.get();
    RectTransform* strip = gameObject().GetComponent<RectTransform>();
    RectTransform* textRect = text ? text->gameObject().GetComponent<RectTransform>() : nullptr;
    // Returning before the fitted values are recorded leaves them stale, so LateUpdate tries again
    // until measuring is possible.
    if (!text || !space || !strip || !textRect || !engine().Get<TextMetrics>().available()) return;
    _fittedText = text->text;
    _fittedFontSize = text->fontSize;
    _fittedScale = CanvasScaleOf(gameObject());
    _fittedArea = LayoutRect(*space);

    const Rect free = _fittedArea;
    const float wrap = std::max(1.0f, free.width - 2 * padding.x);
    const TextExtent extent = MeasureLabel(*text, wrap);
    // With the default padding and minimum, a text 100 wide needs 156 and gets 240. In an area
    // only 200 wide both bounds become 200, which keeps them in order for std::clamp.
    const float width =
        std::clamp(extent.width + 2 * padding.x, std::min(minSize.x, free.width), free.width);
    const float height = std::max(minSize.y, extent.height + 2 * padding.y);

    // The strip's pivot (bottom centre) on the same point of the area, whatever its anchors.
    const Vec2 pivot{0.5f, 0};
    strip->anchorMin = space->anchorMin;
    strip->anchorMax = space->anchorMax;
    strip->pivot = pivot;
    strip->anchoredPosition = {
        space->anchoredPosition.x + (pivot.x - space->pivot.x) * space->sizeDelta.x,
        space->anchoredPosition.y + (pivot.y - space->pivot.y) * space->sizeDelta.y};
    // Sharing the area's anchors, the strip needs only the difference in size, even when they
    // stretch: an area 600 wide with sizeDelta.x of -40 gives a 240 wide strip -400.
    strip->sizeDelta = {space->sizeDelta.x - (free.width - width),
                        space->sizeDelta.y - (free.height - height)};

    // The text wraps at the width it was measured for, centred on the strip.
    textRect->anchorMin = {0.5f, 0};
    textRect->anchorMax = {0.5f, 1};
    textRect->pivot = {0.5f, 0.5f};
    textRect->anchoredPosition = {0, 0};
    textRect->sizeDelta = {wrap, -2 * padding.y};
}

}  // namespace farm
