#pragma once
// Text measuring without fonts, for headless runs and tests: a fixed advance per character that
// stays close to the window's fonts, lines broken exactly as the renderer breaks them.
#include <vector>

#include "engine/text_lines.h"
#include "platform/text_metrics.h"

namespace farm {

/// Every character advances `kAdvance` of the size (`kBoldAdvance` bold), a digit `kDigit`
/// (`kBoldDigit`), a blank `kBlank`; a line is `kLineSkip` of the size. Widths are whole pixels
/// per word, as a font gives them.
class ApproxTextFaces final : public TextFaces {
  public:
    static constexpr float kAdvance = 0.56f;
    static constexpr float kBoldAdvance = 0.64f;
    static constexpr float kDigit = 0.64f;
    static constexpr float kBoldDigit = 0.70f;
    static constexpr float kBlank = 0.32f;
    static constexpr float kLineSkip = 1.17f;

    bool Available(int /*pixelSize*/, bool /*bold*/) override { return true; }
    int Width(std::string_view text, int pixelSize, bool bold, const TextStyle& style) override;
    int LineSkip(int pixelSize, bool bold) override;
};

class ApproxTextMeasurer final : public TextMeasurer {
  public:
    TextExtent Measure(const TextMeasureRequest& request) override;

  private:
    ApproxTextFaces faces_;
    TextLines lines_;
    std::vector<TextRun> runs_;
};

}  // namespace farm
