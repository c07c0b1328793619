/*
 * Sets the button's interactable flag from the device's language; an object without a Button is
 * left alone.
 */
#include "core/language_button_access.h"

#include "core/device_language.h"
#include "platform/engine.h"

namespace farm {

void LanguageButtonAccess::Awake() {
    _button = GetComponent<Button>();
    if (Button* button = _button.get()) button->interactable = IsRussianOrUkrainianDevice(engine());
}

}  // namespace farm
