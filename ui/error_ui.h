#pragma once
// The status overlay with five faces: loading, error with a message, a notice with a message (what
// the player should know that is no fault), congratulation and update.
// One live overlay per scene; scene events call it, no game component does.
#include <string>

#include "platform/event.h"
#include "platform/game_object.h"
#include "platform/handle.h"
#include "platform/ui.h"

namespace farm {

class ErrorUI : public Component {
  public:
    static constexpr const char* kTypeName = "ErrorUI";
    /// Its operations for scripts and its values for the scene dump.
    static void Declare(Declaration<ErrorUI>& d);

    Ref<GameObject> objectCheck;  ///< the overlay's root, shown with every face
    Ref<GameObject> objectLoading;
    Ref<GameObject> objectError;
    Ref<GameObject> objectCongratulation;
    Ref<GameObject> objectUpdate;
    Ref<Text> textError;
    Ref<GameObject> objectNotice;
    Ref<Text> textNotice;

    /// Raised by HideCheckAndReset after everything is hidden.
    Event<> OnHidden;

    /// The live overlay, or nullptr.
    static ErrorUI* Instance(Engine& engine);

    void Awake() override;
    void OnDestroy() override;

    void ShowLoading();
    void ShowError(std::string message);
    void ShowNotice(std::string message);
    void ShowCongratulation();
    void ShowUpdate();
    void HideCheckAndReset();

  private:
    struct Slot {
        Ref<ErrorUI> instance;
    };
    /// Every face and the root hidden, the message texts empty.
    void ResetAll();
    void ShowFace(const Ref<GameObject>& face);
    void ShowMessage(const Ref<GameObject>& face, const Ref<Text>& text, std::string message);
};

}  // namespace farm
