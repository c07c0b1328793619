#pragma once
// A label's own shrink-to-fit: when its text, in the label's font, is wider or taller than its
// box (less a margin at the sides, inside buttons), the font steps down until the text fits or
// it reaches the legibility floor. Words are never cut; wrapping labels wrap first. Fitted again
// whenever the text, the box or the screen's scale changes.
#include <string>

#include "platform/game_object.h"
#include "platform/ui.h"

namespace farm {

class ShrinkToFit : public Component {
  public:
    static constexpr const char* kTypeName = "ShrinkToFit";
    /// Its operations for scripts and its values for the scene dump.
    static void Declare(Declaration<ShrinkToFit>& d);

    /// Canvas units kept free between the text and the box's left and right edges.
    float margin = 0;
    /// The smallest font as drawn, in canvas units once the scales above the label apply; a
    /// label whose own size is smaller keeps its size.
    float minFontSize = 20;

    /// Fits the label now.
    void Refresh();
    void LateUpdate() override;

  private:
    float _baseFontSize = -1;  ///< the label's own size, before any shrinking
    float _fittedFontSize = -1;
    std::string _fittedText;
    Rect _fittedRect;
    float _fittedScale = 0;
};

}  // namespace farm
