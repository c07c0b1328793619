#include "ui/microphone_notice.h"

#include "core/game_settings_ui.h"
#include "platform/engine.h"
#include "platform/operations.h"
#include "ui/error_ui.h"

namespace farm {

void MicrophoneNotice::Declare(Declaration<MicrophoneNotice>& d) {
    d.Operation("ShowRefused", &MicrophoneNotice::ShowRefused);
}

void MicrophoneNotice::Awake() {
    // What was already refused before this scene (a browser that remembers a "block") is told
    // when the player next tries, not at the start.
    if (const Microphone* mic = engine().registry().Find<Microphone>()) {
        _seen = mic->permission();
        _refusedAsksSeen = mic->refusedAsks();
    }
    ShowAsking(_seen == MicrophonePermission::Pending);
}

void MicrophoneNotice::Update() {
    const Microphone* mic = engine().registry().Find<Microphone>();
    if (!mic) return;
    const MicrophonePermission now = mic->permission();
    bool refused = false;
    if (now != _seen) {
        ShowAsking(now == MicrophonePermission::Pending);
        // The player has just said no while a recording waited for him.
        refused = now == MicrophonePermission::Denied;
        _seen = now;
    }
    if (mic->refusedAsks() != _refusedAsksSeen) {
        _refusedAsksSeen = mic->refusedAsks();
        refused = true;
    }
    if (refused) ShowRefused();
}

void MicrophoneNotice::ShowAsking(bool asking) {
    if (!askingBanner) return;
    if (asking && !askingBanner->activeSelf())
        engine().log().Info("[MicrophoneNotice] asking the player to allow the microphone");
    askingBanner->SetActive(asking);
}

void MicrophoneNotice::ShowRefused() {
    ErrorUI* overlay = ErrorUI::Instance(engine());
    if (!overlay) {
        engine().log().Warning("[MicrophoneNotice] no status overlay to tell the player on");
        return;
    }
    // The wheat panel asks again on every resume: a message already up is not shown again.
    if (overlay->objectNotice && overlay->objectNotice->activeInHierarchy()) return;
    ++_refusalsShown;
    engine().log().Info("[MicrophoneNotice] the microphone is refused; telling the player");
    overlay->ShowNotice(refusedMessage.Get(GameSettingsUI::CurrentLanguage(engine())));
}

}  // namespace farm
