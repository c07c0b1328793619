/*
 * Turns write failures from the preferences and file stores into one message on the status
 * overlay. Both subscriptions, the check on waking and the retry in Update end in Show, which
 * either displays the message and clears `_pending`, or sets `_pending` so that a later frame
 * tries again.
 */
#include "ui/save_failure_notice.h"

#include "core/game_settings_ui.h"
#include "platform/engine.h"
#include "platform/storage.h"
#include "ui/error_ui.h"

namespace farm {

void SaveFailureNotice::Awake() {
    _prefsFailed = engine().prefs().OnWriteFailed.Subscribe([this](const std::string&) { Show(); });
    _filesFailed = engine().files().OnWriteFailed.Subscribe([this](const std::string&) { Show(); });
    // The stores tell a run of failures once, and a start's first write may fail before this
    // scene is built.
    if (engine().prefs().IsFailing() || engine().files().IsFailing()) Show();
}

void SaveFailureNotice::Update() {
    if (_pending && ErrorUI::Instance(engine())) Show();
}

void SaveFailureNotice::OnDestroy() {
    _prefsFailed.reset();
    _filesFailed.reset();
}

void SaveFailureNotice::Show() {
    ErrorUI* overlay = ErrorUI::Instance(engine());
    if (!overlay) {
        // Further failures while one is already waiting log nothing more; the single message
        // covers them.
        if (!_pending)
            engine().log().Warning(
                "[SaveFailureNotice] no status overlay to tell the player yet; shown once there "
                "is one");
        _pending = true;
        return;
    }
    _pending = false;
    overlay->ShowError(message.Get(GameSettingsUI::CurrentLanguage(engine())));
}

}  // namespace farm
