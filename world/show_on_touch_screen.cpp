/*
 * Matches the target's active state to `Wanted` at Awake and on each Update; a touch, once seen,
 * is remembered after the finger lifts.
 */
#include "world/show_on_touch_screen.h"

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/render.h"

namespace farm {

bool ShowOnTouchScreen::Wanted() const {
    return _touched || engine().Get<Screen>().touchScreen;
}

void ShowOnTouchScreen::Apply() {
    if (!_touched && engine().Get<Input>().touchCount() > 0) _touched = true;
    GameObject* t = target.get();
    if (!t) return;
    bool want = Wanted();
    if (t->activeSelf() != want) t->SetActive(want);
}

}  // namespace farm
