#pragma once
// Keeps a control just after the text of the label it sits in (a counter's reward button after
// its figure), and both clear of what follows on their row: when figure and control would run
// into the next element, the label's font shrinks until they fit. Placed again whenever the text,
// the window or the row changes.
#include <string>
#include <vector>

#include "platform/game_object.h"
#include "platform/handle.h"
#include "platform/ui.h"

namespace farm {

class PlaceAfterText : public Component {
  public:
    static constexpr const char* kTypeName = "PlaceAfterText";
    /// Its operations for scripts and its values for the scene dump.
    static void Declare(Declaration<PlaceAfterText>& d);

    /// The text to follow; this object is its child, anchored at the label's left edge.
    Ref<Text> label;
    /// Canvas units from the text's end to the control, and from the control to the next element.
    float gap = 12;
    /// Elements after the label that the control keeps clear of while they share its row (the
    /// label's parent's right edge always counts).
    std::vector<Ref<RectTransform>> obstacles;
    /// The label's font shrinks no further than this.
    float minFontSize = 16;

    /// Places the control now.
    void Refresh();
    void LateUpdate() override;

  private:
    /// Furthest right the control's right edge may reach, in the label's canvas units.
    float RoomEnd(const Rect& labelRect) const;

    float _baseFontSize = -1;  ///< the label's own size, before any shrinking
    std::string _placedText;
    float _placedScale = 0;
    float _placedRoomEnd = 0;
    float _placedLeft = 0;
};

}  // namespace farm
