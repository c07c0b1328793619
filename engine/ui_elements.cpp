/*
 * Behaviour of the basic UI elements: the values they dump, the click of a button, and setters
 * that store a new value before they raise its event, so listeners already see it in place.
 */
#include <cmath>

#include "engine/ui_groups.h"
#include "engine/utf8.h"
#include "platform/operations.h"
#include "platform/rich_text.h"
#include "platform/ui.h"

namespace farm {

// --- Image ---

void Image::Declare(Declaration<Image>& d) {
    d.Dump("sprite", [](const Image& i, Json& v) { v = i.sprite ? i.sprite->name : ""; });
    d.Dump("fillAmount", &Image::fillAmount);
}

// --- Text ---

void Text::Declare(Declaration<Text>& d) {
    d.Dump("text", &Text::text);
}

// Line breaks and inline sprites count as one character each, as the typing effect shows them.
int Text::ParsedCharacterCount() const {
    return RichTextCharacters(text);
}

// --- Button ---

void Button::Declare(Declaration<Button>& d) {
    d.Dump("interactable", &Button::interactable);
}

void Button::Click() {
    if (!interactable || !isActiveAndEnabled() || !GroupsAllowInteraction(gameObject())) return;
    onClick.Raise();
}

// --- InputField ---

void InputField::SetText(std::string value) {
    if (characterLimit > 0) value.resize(utf8::PrefixBytes(value, characterLimit));
    // Compared after the cut, so typing into a full field raises nothing.
    if (value == text_) return;
    text_ = std::move(value);
    Show();
    onValueChanged.Raise(text_);
}

void InputField::SetTextWithoutNotify(std::string value) {
    if (characterLimit > 0) value.resize(utf8::PrefixBytes(value, characterLimit));
    text_ = std::move(value);
    Show();
}

void InputField::Show() {
    if (Text* shown = textComponent.get()) shown->text = text_;
    if (Text* hint = placeholder.get()) hint->SetEnabled(text_.empty());
}

// --- Scrollbar ---

void Scrollbar::SetValue(float v) {
    // NaN equals nothing, itself included, so the check for a change below could not stop it.
    if (std::isnan(v)) return;
    v = Clamp01(v);
    // A value of 1.5 on a bar at 1 clamps to 1 and raises nothing.
    if (v == value) return;
    value = v;
    onValueChanged.Raise(value);
}

}  // namespace farm
