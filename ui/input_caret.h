#pragma once
// The blinking caret of a text field: shown after the typed text while the field takes the
// typing, hidden otherwise. Sits on the caret's own image, a child of the field's text label
// placed after the text (PlaceAfterText on the same object).
#include "platform/game_object.h"
#include "platform/handle.h"
#include "platform/ui.h"

namespace farm {

class InputCaret : public Component {
  public:
    static constexpr const char* kTypeName = "InputCaret";
    /// Its operations for scripts and its values for the scene dump.
    static void Declare(Declaration<InputCaret>& d);

    Ref<InputField> field;
    float blinkSeconds = 0.53f;  ///< on for this long, then off as long

    void LateUpdate() override;
    /// Drawn this frame.
    bool shown() const;

  private:
    float _phase = 0;
    bool _wasFocused = false;
    size_t _seenLength = 0;
};

}  // namespace farm
