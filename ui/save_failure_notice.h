#pragma once
// Tells the player, once per run of failures, that the farm could not be saved (a full or
// read-only disk). The store keeps the values in memory and retries, so the game goes on. A
// failure from before the notice or its status overlay existed (the first write of a start) is
// kept and shown as soon as there is an overlay to show it on.
#include "core/localized_label.h"
#include "platform/game_object.h"

namespace farm {

class SaveFailureNotice : public Component {
  public:
    static constexpr const char* kTypeName = "SaveFailureNotice";

    /// The message shown on the status overlay, in the current language.
    LocalizedLabel::Translations message{
        "Your farm could not be saved: the device is full or read-only. Free some space; the "
        "game keeps your progress and tries again.",
        "Не удалось сохранить ферму: память устройства заполнена или закрыта для записи. "
        "Освободите место; игра сохранит прогресс, как только сможет.",
        "No se pudo guardar tu granja: el dispositivo está lleno o es de solo lectura. Libera "
        "espacio; el juego conserva tu progreso y lo vuelve a intentar.",
        "Não foi possível salvar sua fazenda: o dispositivo está cheio ou é somente leitura. "
        "Libere espaço; o jogo mantém seu progresso e tenta novamente."};

    SaveFailureNotice() = default;
    /// A clone copies the message and subscribes on its own when it wakes.
    SaveFailureNotice(const SaveFailureNotice& o) : Component(o), message(o.message) {}

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    /// Shows the message on the status overlay; without one, logs that it waits for one and
    /// shows it once there is.
    void Show();
    /// A failure waits for an overlay to be shown on.
    bool pending() const { return _pending; }

  private:
    bool _pending = false;
    Subscription _prefsFailed;
    Subscription _filesFailed;
};

}  // namespace farm
