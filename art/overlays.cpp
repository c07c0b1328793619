/*
 * Adds simple marks to a canvas in place, sized mainly from its width and height. Outlined marks
 * are painted twice, a larger shape first and a smaller one over it, so swapping the two passes
 * would hide the inner colour.
 */
#include "art/overlays.h"

#include <algorithm>
#include <functional>

namespace farm {

void AddSpeechMark(PixelCanvas& c) {
    float w = static_cast<float>(c.width());
    float r = w * 0.17f, cx = w - r - 2, cy = r * 0.75f + 2;
    const Rgba ink{40, 40, 40, 255}, paper{255, 255, 255, 255};
    // Tail and bubble are both inked before either is papered, which leaves no ink line where they
    // meet.
    c.StrokeLine(cx - r * 0.5f, cy + r * 0.4f, cx - r * 1.1f, cy + r * 1.2f, r * 0.45f, ink);
    c.FillEllipse(cx, cy, r + 3, r * 0.75f + 3, ink);
    c.StrokeLine(cx - r * 0.5f, cy + r * 0.4f, cx - r * 1.05f, cy + r * 1.1f, r * 0.25f, paper);
    c.FillEllipse(cx, cy, r, r * 0.75f, paper);
    for (int i = -1; i <= 1; ++i) c.FillEllipse(cx + i * r * 0.45f, cy, r * 0.14f, r * 0.14f, ink);
}

void AddStrike(PixelCanvas& c) {
    float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    float m = std::min(w, h) * 0.14f;
    // On 136 × 128 the bars are 16.64 and 10.24 wide, leaving 3.2 of white on either side.
    c.StrokeLine(m, m, w - m, h - m, std::min(w, h) * 0.13f, {255, 255, 255, 255});
    c.StrokeLine(m, m, w - m, h - m, std::min(w, h) * 0.08f, {220, 40, 40, 255});
}

void AddLegs(PixelCanvas& c, int legHeight, int step) {
    float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    float top = h - legHeight - 6, stride = legHeight * 0.3f * step;
    const Rgba denim{52, 84, 150, 255}, boot{70, 44, 26, 255};
    for (int side : {-1, 1}) {
        float x = w / 2 + side * w * 0.11f;
        // With h = 154, legHeight 26 and step 1, the stride is 7.8: the left foot rises from 146
        // to 134.3 and the right drops to 149.9. The half-stride term halves that drop.
        float foot = h - 8 - (side < 0 ? stride : -stride) - std::abs(stride) * 0.5f;
        c.StrokeLine(x, top, x, foot - 4, w * 0.09f, denim);
        c.FillEllipse(x + side * 3, foot, w * 0.075f, 6, boot);
    }
}

void DrawPlaceholder(PixelCanvas& c, std::string_view name) {
    // Channels fall between 80 and 229, so halving them gives a visibly darker rim.
    size_t h = std::hash<std::string_view>{}(name);
    Rgba fill{static_cast<uint8_t>(80 + h % 150), static_cast<uint8_t>(80 + (h >> 8) % 150),
              static_cast<uint8_t>(80 + (h >> 16) % 150), 255};
    Rgba rim{static_cast<uint8_t>(fill.r / 2), static_cast<uint8_t>(fill.g / 2),
             static_cast<uint8_t>(fill.b / 2), 255};
    float w = static_cast<float>(c.width()), ht = static_cast<float>(c.height());
    float r = std::min(w, ht) * 0.45f;
    c.FillEllipse(w / 2, ht / 2, r, r, rim);
    c.FillEllipse(w / 2, ht / 2, r - 5, r - 5, fill);
}

}  // namespace farm
