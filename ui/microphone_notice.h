#pragma once
// Tells the player where his microphone answer stands: a banner while he is being asked to
// allow it, and the status overlay's notice (a refusal is no fault) each time a recording, the
// growth boost or the haggling found it refused (they then do what they do on a machine without a
// microphone).
#include "core/localized_label.h"
#include "platform/audio.h"
#include "platform/engine.h"

namespace farm {

class MicrophoneNotice : public Component {
  public:
    static constexpr const char* kTypeName = "MicrophoneNotice";
    /// Its operations for scripts.
    static void Declare(Declaration<MicrophoneNotice>& d);

    /// Shown while the player is being asked; its own label says to allow the microphone.
    Ref<GameObject> askingBanner;
    /// The notice shown on the status overlay, in the current language.
    LocalizedLabel::Translations refusedMessage{
        "The game may not use the microphone, so nothing was recorded. Allow the microphone in "
        "the settings of your browser or device and try again.",
        "Игре не разрешено пользоваться микрофоном, поэтому ничего не записано. Разрешите "
        "микрофон в настройках браузера или устройства и попробуйте снова.",
        "El juego no puede usar el micrófono, así que no se grabó nada. Permite el micrófono en "
        "los ajustes del navegador o del dispositivo y vuelve a intentarlo.",
        "O jogo não pode usar o microfone, então nada foi gravado. Permita o microfone nas "
        "configurações do navegador ou do aparelho e tente de novo."};

    MicrophoneNotice() = default;
    /// A clone copies the banner and the message and reads the microphone's state when it wakes.
    MicrophoneNotice(const MicrophoneNotice& o)
        : Component(o), askingBanner(o.askingBanner), refusedMessage(o.refusedMessage) {}

    void Awake() override;
    void Update() override;

    /// Tells the player the microphone is refused, unless he is being told already.
    void ShowRefused();
    /// Times the player was told of a refusal.
    int refusalsShown() const { return _refusalsShown; }

  private:
    void ShowAsking(bool asking);

    MicrophonePermission _seen = MicrophonePermission::Granted;
    int _refusedAsksSeen = 0;
    int _refusalsShown = 0;
};

}  // namespace farm
