/*
 * Estimates text size from character classes alone, so results do not depend on installed fonts;
 * the measurer hands these estimates to the shared layout code together with buffers it keeps
 * between calls.
 */
#include "backends/headless/approx_text_measurer.h"

#include <cmath>

namespace farm {

int ApproxTextFaces::Width(std::string_view text, int pixelSize, bool bold,
                           const TextStyle& /*style*/) {
    float em = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) == 0x80) continue;  // a continuation byte of a longer code point
        const bool digit = c >= '0' && c <= '9';
        em += c == ' ' ? kBlank
              : digit  ? (bold ? kBoldDigit : kDigit)
                       : (bold ? kBoldAdvance : kAdvance);
    }
    // Rounding happens once, on the sum: "a1" at size 20, not bold, is (0.56 + 0.64) × 20 = 24.
    return static_cast<int>(std::lround(em * static_cast<float>(pixelSize)));
}

int ApproxTextFaces::LineSkip(int pixelSize, bool /*bold*/) {
    return static_cast<int>(std::lround(kLineSkip * static_cast<float>(pixelSize)));
}

TextExtent ApproxTextMeasurer::Measure(const TextMeasureRequest& request) {
    return MeasureLaidOut(request, faces_, runs_, lines_);
}

}  // namespace farm
