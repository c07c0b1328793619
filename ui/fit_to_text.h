#pragma once
// Sizes a strip to the text it shows: as wide as the text and its padding (never below the
// minimum), at most as wide as the free space it sits in, the text wrapping within that space.
// The strip keeps to the bottom centre of the space and grows upward for wrapped lines.
#include <string>

#include "platform/game_object.h"
#include "platform/handle.h"
#include "platform/ui.h"

namespace farm {

class FitToText : public Component {
  public:
    static constexpr const char* kTypeName = "FitToText";
    /// Its operations for scripts and its values for the scene dump.
    static void Declare(Declaration<FitToText>& d);

    /// The text, on a child of this object (its rectangle is set here).
    Ref<Text> label;
    /// The free space; a sibling of this object, placed by the screen layout.
    Ref<RectTransform> area;
    /// Canvas units between the text and the strip's edges.
    Vec2 padding{28, 12};
    /// The smallest strip (the width is also never above the area's).
    Vec2 minSize{240, 84};

    /// Fits the strip now.
    void Refresh();
    void LateUpdate() override;

  private:
    std::string _fittedText;
    float _fittedFontSize = 0;
    float _fittedScale = 0;
    Rect _fittedArea;
};

}  // namespace farm
