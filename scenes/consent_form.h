#pragma once
// The consent form in the game's own look: a shaded screen, the wooden panel with the question
// in the device's language (en, ru, es or pt) and two straw buttons.
#include <functional>

#include "platform/game_object.h"

namespace farm {

class ConsentFormPanel : public Component {
  public:
    static constexpr const char* kTypeName = "ConsentFormPanel";
    static constexpr const char* kObjectName = "ConsentForm";

    static ConsentFormPanel& Create(Engine& engine, std::function<void(bool)> answered);
    void Answer(bool accepted);

  private:
    std::function<void(bool)> answered_;
};

/// Keeps the form's look in the registry (ConsentFormLook), for the consent SDK to present.
void InstallConsentFormLook(Engine& engine);

}  // namespace farm
