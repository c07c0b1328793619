#include "ui/save_failure_notice.h"

#include "core/game_settings_ui.h"
#include "platform/storage.h"
#include "ui/error_ui.h"

namespace farm {

void SaveFailureNotice::Awake() {
    _prefsFailed = engine().prefs().OnWriteFailed.Subscribe([this](const std::string&) { Show(); });
    _filesFailed = engine().files().OnWriteFailed.Subscribe([this](const std::string&) { Show(); });
}

void SaveFailureNotice::OnDestroy() {
    _prefsFailed.reset();
    _filesFailed.reset();
}

void SaveFailureNotice::Show() {
    ErrorUI* overlay = ErrorUI::Instance(engine());
    if (!overlay) {
        engine().log().Warning("[SaveFailureNotice] no status overlay to tell the player");
        return;
    }
    overlay->ShowError(message.Get(GameSettingsUI::CurrentLanguage(engine())));
}

}  // namespace farm
