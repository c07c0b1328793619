/*
 * Shows one face of the overlay at a time. Each Show method goes through ResetAll, which hides
 * everything, and then activates the root and the chosen face. A Slot in the engine's registry
 * holds the live instance: Awake claims it, OnDestroy gives it up and Instance reads it.
 */
#include "ui/error_ui.h"
#include "platform/engine.h"
#include "platform/operations.h"

namespace farm {

namespace {
void SetActive(const Ref<GameObject>& object, bool active) {
    if (GameObject* o = object.get()) o->SetActive(active);
}

/// A button passes no message (an empty text); a script may pass one.
bool OptionalMessage(const Json& args, std::string& message, std::string& error) {
    size_t given = 0;
    if (!Operations::CountArgs(args, 0, 1, given, error)) return false;
    // A null argument counts as no message and leaves the text empty; any other value must convert
    // to a string.
    if (given == 1 && !args[0].is_null() && !Operations::Convert(args[0], message)) {
        error = "argument 1 has the wrong type";
        return false;
    }
    return true;
}
}  // namespace

void ErrorUI::Declare(Declaration<ErrorUI>& d) {
    d.Operation("ShowLoading", &ErrorUI::ShowLoading);
    d.Operation("ShowError", [](ErrorUI& ui, const Json& args, std::string& error) {
        std::string message;
        // Bad arguments return before ShowError runs, so the face on screen stays as it was.
        if (!OptionalMessage(args, message, error)) return false;
        ui.ShowError(std::move(message));
        return true;
    });
    d.Operation("ShowNotice", [](ErrorUI& ui, const Json& args, std::string& error) {
        std::string message;
        if (!OptionalMessage(args, message, error)) return false;
        ui.ShowNotice(std::move(message));
        return true;
    });
    d.Operation("ShowCongratulation", &ErrorUI::ShowCongratulation);
    d.Operation("ShowUpdate", &ErrorUI::ShowUpdate);
    d.Operation("HideCheckAndReset", &ErrorUI::HideCheckAndReset);
}

ErrorUI* ErrorUI::Instance(Engine& engine) {
    const Slot* slot = engine.registry().Find<Slot>();
    return slot ? slot->instance.get() : nullptr;
}

void ErrorUI::Awake() {
    Slot& slot = engine().Get<Slot>();
    // A second overlay leaves the slot to the first and returns before ResetAll, so it does not
    // touch the faces it refers to.
    if (slot.instance && slot.instance.get() != this) {
        engine().log().Warning("[ErrorUI] Второй инстанс обнаружен. Отключаю объект.");
        gameObject().SetActive(false);
        return;
    }
    slot.instance = Ref<ErrorUI>(this);
    ResetAll();
}

void ErrorUI::OnDestroy() {
    Slot& slot = engine().Get<Slot>();
    // Only the holder clears the slot; otherwise destroying a rejected second overlay would
    // unregister the live one.
    if (slot.instance.get() == this) slot.instance.reset();
}

void ErrorUI::ShowLoading() {
    ShowFace(objectLoading);
}

void ErrorUI::ShowError(std::string message) {
    ShowMessage(objectError, textError, std::move(message));
}

void ErrorUI::ShowNotice(std::string message) {
    ShowMessage(objectNotice, textNotice, std::move(message));
}

void ErrorUI::ShowCongratulation() {
    ShowFace(objectCongratulation);
}

void ErrorUI::ShowUpdate() {
    ShowFace(objectUpdate);
}

void ErrorUI::HideCheckAndReset() {
    ResetAll();
    // Raised last, so a face that a handler shows in answer is not wiped by the reset.
    OnHidden.Raise();
}

void ErrorUI::ResetAll() {
    SetActive(objectLoading, false);
    SetActive(objectError, false);
    SetActive(objectCheck, false);
    SetActive(objectCongratulation, false);
    SetActive(objectUpdate, false);
    SetActive(objectNotice, false);
    if (Text* text = textError.get()) text->text.clear();
    if (Text* text = textNotice.get()) text->text.clear();
}

void ErrorUI::ShowFace(const Ref<GameObject>& face) {
    ResetAll();
    SetActive(objectCheck, true);
    SetActive(face, true);
}

void ErrorUI::ShowMessage(const Ref<GameObject>& face, const Ref<Text>& text, std::string message) {
    ResetAll();
    SetActive(objectCheck, true);
    // The text is set after ResetAll, which empties both message texts, and before the face is
    // activated, so the face never appears with an old message.
    if (Text* t = text.get()) t->text = std::move(message);
    SetActive(face, true);
}

}  // namespace farm
