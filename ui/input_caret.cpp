/*
 * Switches the caret's image on and off from a phase that advances while the field is focused and
 * interactable.
 */
#include "ui/input_caret.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/operations.h"

namespace farm {

void InputCaret::Declare(Declaration<InputCaret>& d) {
    d.Dump("shown", [](const InputCaret& c, Json& v) { v = c.shown(); });
}

bool InputCaret::shown() const {
    const Image* image = GetComponent<Image>();
    return image && image->enabled() && gameObject().activeInHierarchy();
}

void InputCaret::LateUpdate() {
    Image* image = GetComponent<Image>();
    const InputField* f = field.get();
    if (!image) return;
    const bool focused = f && f->focused && f->interactable;
    // Typing or taking the focus shows the caret at once and starts its blink over.
    const size_t length = f ? f->text().size() : 0;
    if (focused && (!_wasFocused || length != _seenLength)) _phase = 0;
    _wasFocused = focused;
    _seenLength = length;
    bool on = false;
    if (focused) {
        // With blinkSeconds 0.5, phase 0.7 is off and phase 1.2 wraps to 0.2, which is on. A zero
        // or negative value keeps the caret steadily lit and avoids a division by zero in fmod.
        on = !(blinkSeconds > 0) || std::fmod(_phase, 2 * blinkSeconds) < blinkSeconds;
        // Advanced after the test, so a restarted blink is drawn from phase 0.
        _phase += engine().time().deltaTime;
    }
    if (image->enabled() != on) image->SetEnabled(on);
}

}  // namespace farm
