#pragma once
// The start scene's only component: loads the main scene on its first frame.
#include <string>

#include "platform/game_object.h"

namespace farm {

class Boot : public Component {
  public:
    static constexpr const char* kTypeName = "Boot";

    std::string mainSceneName = "MainScene";

    void Start() override;
};

}  // namespace farm
