#include "ui/error_ui.h"

namespace farm {

namespace {
void SetActive(const Ref<GameObject>& object, bool active) {
    if (GameObject* o = object.get()) o->SetActive(active);
}
}  // namespace

ErrorUI* ErrorUI::Instance(Engine& engine) {
    const Slot* slot = engine.registry().Find<Slot>();
    return slot ? slot->instance.get() : nullptr;
}

void ErrorUI::Awake() {
    Slot& slot = engine().Get<Slot>();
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
    if (slot.instance.get() == this) slot.instance.reset();
}

void ErrorUI::ShowLoading() {
    ShowFace(objectLoading);
}

void ErrorUI::ShowError(std::string message) {
    ResetAll();
    SetActive(objectCheck, true);
    if (Text* text = textError.get()) text->text = std::move(message);
    SetActive(objectError, true);
}

void ErrorUI::ShowCongratulation() {
    ShowFace(objectCongratulation);
}

void ErrorUI::ShowUpdate() {
    ShowFace(objectUpdate);
}

void ErrorUI::HideCheckAndReset() {
    ResetAll();
    OnHidden.Raise();
}

void ErrorUI::ResetAll() {
    SetActive(objectLoading, false);
    SetActive(objectError, false);
    SetActive(objectCheck, false);
    SetActive(objectCongratulation, false);
    SetActive(objectUpdate, false);
    if (Text* text = textError.get()) text->text.clear();
}

void ErrorUI::ShowFace(const Ref<GameObject>& face) {
    ResetAll();
    SetActive(objectCheck, true);
    SetActive(face, true);
}

}  // namespace farm
