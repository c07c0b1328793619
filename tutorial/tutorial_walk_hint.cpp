/*
 * Shows a line on how to walk, chosen by input device, only while a listed tutorial step is open
 * and no panel is. Update polls the device, the step and the panel, and Redraw writes the text
 * after a device or language change. Redraw reads the cached device and language, so callers set
 * those first.
 */
#include "tutorial/tutorial_walk_hint.h"

#include "platform/engine.h"
#include "platform/input.h"

namespace farm {

// The order decides: a connected controller wins even while the touch controls are wanted.
TutorialWalkHint::Device TutorialWalkHint::CurrentDevice() const {
    if (engine().Get<Input>().controllerCount() > 0) return Device::Controller;
    const ShowOnTouchScreen* touch = touchControls.get();
    if (touch && touch->Wanted()) return Device::Touch;
    return Device::Keyboard;
}

const TutorialWalkHint::Translations& TutorialWalkHint::HintFor(Device device) const {
    switch (device) {
        case Device::Controller:
            return controllerHint;
        case Device::Touch:
            return touchHint;
        case Device::Keyboard:
            break;
    }
    return keyboardHint;
}

void TutorialWalkHint::Awake() {
    _device = CurrentDevice();
    if (GameObject* root = hintRoot.get()) root->SetActive(false);
}

void TutorialWalkHint::OnEnable() {
    _languageChanged = GameSettingsUI::LanguageChanged(engine()).Subscribe([this](GameLanguage l) {
        _language = l;
        Redraw();
    });
    // Read on each enable, because a language change made while the subscription was off did not
    // reach the handler.
    _language = GameSettingsUI::CurrentLanguage(engine());
    Redraw();
}

void TutorialWalkHint::OnDisable() {
    _languageChanged.reset();
}

void TutorialWalkHint::Update() {
    // A controller plugged in (or a first touch) mid-step changes the hint at once.
    Device device = CurrentDevice();
    if (device != _device) {
        _device = device;
        Redraw();
    }
    GameObject* root = hintRoot.get();
    bool show = WalkStepOpen() && !PanelOpen();
    if (root && root->activeSelf() != show) root->SetActive(show);
}

// A missing tutorial or an empty stepIds list gives false, which keeps the hint hidden.
bool TutorialWalkHint::WalkStepOpen() const {
    const UniversalTutorial2D* t = tutorial.get();
    if (!t) return false;
    for (const std::string& id : stepIds)
        if (t->IsCurrentStepId(id)) return true;
    return false;
}

bool TutorialWalkHint::PanelOpen() const {
    const TutorialPointerGuide* g = guide.get();
    return g && g->OpenPanel();
}

void TutorialWalkHint::Redraw() {
    if (Text* label = hintText.get()) label->text = HintFor(_device).Get(_language);
}

}  // namespace farm
