#include "ui/shrink_to_fit.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/operations.h"
#include "platform/text_metrics.h"
#include "ui/label_measure.h"

namespace farm {

namespace {

/// Fonts shrink in steps of this much while the text does not fit.
constexpr float kShrinkStep = 0.94f;

/// Screen pixels per unit of the label's own box, pulses and panel scales included.
float PixelScale(const RectTransform& rect) {
    const float local = rect.rect().width;
    const float screen = rect.ScreenRect().width;
    if (local > 0 && screen > 0 && std::isfinite(screen / local)) return screen / local;
    return CanvasScaleOf(rect.gameObject());
}

/// What the scales between the label and its canvas do to its font.
float ScaleToCanvas(const GameObject& label) {
    float scale = 1;
    for (const GameObject* up = &label; up && !up->GetComponent<Canvas>(); up = up->parent())
        scale *= up->localScale().y;
    return scale > 0 && std::isfinite(scale) ? scale : 1;
}

}  // namespace

void ShrinkToFit::Declare(Declaration<ShrinkToFit>& d) {
    d.Operation("Refresh", &ShrinkToFit::Refresh);
}

void ShrinkToFit::LateUpdate() {
    const Text* text = gameObject().GetComponent<Text>();
    const RectTransform* rect = gameObject().GetComponent<RectTransform>();
    if (!text || !rect) return;
    // Cheap checks each frame; measuring only when something changed.
    if (text->fontSize == _fittedFontSize && text->text == _fittedText &&
        rect->rect() == _fittedRect && PixelScale(*rect) == _fittedScale)
        return;
    Refresh();
}

void ShrinkToFit::Refresh() {
    Text* text = gameObject().GetComponent<Text>();
    const RectTransform* rect = gameObject().GetComponent<RectTransform>();
    if (!text || !rect || !engine().Get<TextMetrics>().available()) return;
    // A size set from elsewhere is the label's new own size.
    if (_baseFontSize < 0 || text->fontSize != _fittedFontSize) _baseFontSize = text->fontSize;
    _fittedText = text->text;
    _fittedRect = rect->rect();
    _fittedScale = PixelScale(*rect);

    const Rect box = _fittedRect;
    const float room = box.width - 2 * margin;
    TextMeasureRequest request;
    request.text = text->text;
    request.bold = text->bold;
    request.scale = _fittedScale;
    request.wrapWidth = text->wrap ? std::max(0.0f, box.width) : 0;
    const auto fits = [&](float size) {
        request.fontSize = size;
        const TextExtent extent = engine().Get<TextMetrics>().Measure(request);
        if (extent.lines == 0) return true;
        // One line is as tall as its font; wrapped lines take their whole height.
        const float tall = extent.lines > 1 ? extent.height : size;
        return extent.width <= room && tall <= box.height;
    };
    const float floor = std::min(_baseFontSize, minFontSize / ScaleToCanvas(gameObject()));
    float size = _baseFontSize;
    while (!fits(size) && size > floor) size = std::max(floor, size * kShrinkStep);
    text->fontSize = size;
    _fittedFontSize = size;
}

}  // namespace farm
