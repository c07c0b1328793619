#pragma once
// Text measuring as components see it: the size a label's text takes when the renderer draws it,
// so that layouts can fit boxes to their text. The window's backend measures with its fonts; a
// headless run uses a fixed approximation.
#include <memory>
#include <string_view>

namespace farm {

/// Size of laid-out text in canvas units.
struct TextExtent {
    float width = 0;
    float height = 0;
    int lines = 0;  ///< 0 when nothing shows
};

struct TextMeasureRequest {
    std::string_view text;  ///< as a label holds it, rich-text tags included
    float fontSize = 36;    ///< canvas units
    bool bold = false;
    float wrapWidth = 0;  ///< canvas units; 0 breaks lines only at line breaks
    /// Screen pixels per canvas unit: glyphs are measured at the size they are drawn.
    float scale = 1;
};

class TextMeasurer {
  public:
    virtual ~TextMeasurer() = default;
    /// Runs of rich text in their own size and weight, lines broken as the renderer breaks them.
    virtual TextExtent Measure(const TextMeasureRequest& request) = 0;
};

/// The engine registry's slot for the measurer; empty when no backend installed one.
struct TextMetrics {
    std::shared_ptr<TextMeasurer> measurer;
    bool available() const { return measurer != nullptr; }
    TextExtent Measure(const TextMeasureRequest& request) const {
        return measurer ? measurer->Measure(request) : TextExtent{};
    }
};

}  // namespace farm
