#pragma once
// Decides once, on creation, whether the language button can be pressed: only players whose
// device is in Russian or Ukrainian may switch; everybody else keeps the device's language.
#include "platform/handle.h"
#include "platform/ui.h"

namespace farm {

class LanguageButtonAccess : public Component {
  public:
    static constexpr const char* kTypeName = "LanguageButtonAccess";

    void Awake() override;

  private:
    Ref<Button> _button;
};

}  // namespace farm
