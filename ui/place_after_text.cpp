/*
 * Puts a control right after a label's text and shrinks the label's font when the two do not fit
 * before the end of the row. LateUpdate compares the text, canvas scale, label edge and row end
 * with those of the last placement and calls Refresh on a difference. Refresh starts again from
 * the base font size, so a shrunk label grows back when room returns.
 */
#include "ui/place_after_text.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine.h"
#include "platform/operations.h"
#include "ui/label_measure.h"

namespace farm {

namespace {

/// Fonts shrink in steps of this much while text and control do not fit.
constexpr float kShrinkStep = 0.94f;

// True when the vertical ranges overlap; edges that merely touch do not count, so 0 to 20 and 20
// to 40 are separate rows.
bool SameRow(const Rect& a, const Rect& b) {
    return a.y < b.y + b.height && b.y < a.y + a.height;
}

/// Where the label's text starts, from its rectangle's left edge.
float TextStart(const Text& label, float labelWidth, float textWidth) {
    switch (label.alignment) {
        case Text::Align::Left:
            return 0;
        case Text::Align::Right:
            return labelWidth - textWidth;
        case Text::Align::Center:
            break;
    }
    // Negative when the text is wider than the label: width 100 with text 130 starts at -15.
    return (labelWidth - textWidth) / 2;
}

}  // namespace

void PlaceAfterText::Declare(Declaration<PlaceAfterText>& d) {
    d.Operation("Refresh", &PlaceAfterText::Refresh);
}

float PlaceAfterText::RoomEnd(const Rect& labelRect) const {
    const GameObject* parent = label->gameObject().parent();
    const RectTransform* row = parent ? parent->GetComponent<RectTransform>() : nullptr;
    float end = std::numeric_limits<float>::infinity();
    if (row) {
        const Rect r = LayoutRect(*row);
        end = r.x + r.width;
    }
    for (const Ref<RectTransform>& o : obstacles) {
        const RectTransform* rect = o.get();
        if (!rect || !rect->gameObject().activeInHierarchy()) continue;
        const Rect r = LayoutRect(*rect);
        // Elements starting at or left of the label's left edge do not limit the room.
        if (SameRow(r, labelRect) && r.x > labelRect.x) end = std::min(end, r.x);
    }
    return end - gap;
}

void PlaceAfterText::LateUpdate() {
    Text* text = label.get();
    if (!text) return;
    const RectTransform* labelRt = text->gameObject().GetComponent<RectTransform>();
    if (!labelRt) return;
    const Rect labelRect = LayoutRect(*labelRt);
    // Cheap checks each frame; measuring only when something changed.
    if (text->text == _placedText && CanvasScaleOf(gameObject()) == _placedScale &&
        labelRect.x == _placedLeft && RoomEnd(labelRect) == _placedRoomEnd)
        return;
    Refresh();
}

void PlaceAfterText::Refresh() {
    Text* text = label.get();
    RectTransform* self = gameObject().GetComponent<RectTransform>();
    const RectTransform* labelRt =
        text ? text->gameObject().GetComponent<RectTransform>() : nullptr;
    // Returns before the stored values change, so LateUpdate tries again while they still differ.
    if (!text || !self || !labelRt || !engine().Get<TextMetrics>().available()) return;
    // Taken once, before the first shrink; later calls would otherwise take a shrunk size for the
    // label's own.
    if (_baseFontSize < 0) _baseFontSize = text->fontSize;
    const Rect labelRect = LayoutRect(*labelRt);
    _placedText = text->text;
    _placedScale = CanvasScaleOf(gameObject());
    _placedLeft = labelRect.x;
    _placedRoomEnd = RoomEnd(labelRect);

    const float controlWidth = LayoutRect(*self).width;
    // RoomEnd has already taken off the gap after the control; this takes off the one before it. A
    // row end of 500, gap 12, label at 100 and control 60 wide leave 488 - 100 - 60 - 12 = 316 for
    // the text.
    const float room = _placedRoomEnd - labelRect.x - controlWidth - gap;
    text->fontSize = _baseFontSize;
    TextExtent extent = MeasureLabel(*text, 0);
    float start = TextStart(*text, labelRect.width, extent.width);
    // A label already smaller than minFontSize keeps its size instead of being enlarged to it.
    const float floor = std::min(minFontSize, _baseFontSize);
    while (start + extent.width > room && text->fontSize > floor) {
        // Clamping to the floor ends the loop even if the text still does not fit: from 20 with
        // floor 16 the sizes run 18.8, 17.7, 16.6, 16.
        text->fontSize = std::max(floor, text->fontSize * kShrinkStep);
        extent = MeasureLabel(*text, 0);
        start = TextStart(*text, labelRect.width, extent.width);
    }
    // Left of the label, whatever anchors the scene gave.
    self->anchorMin.x = self->anchorMax.x = 0;
    self->pivot.x = 0;
    // A text end left of the label's edge counts as 0, so the control stays at least one gap
    // inside the label.
    self->anchoredPosition.x = std::max(0.0f, start + extent.width) + gap;
}

}  // namespace farm
