/*
 * Start asks the engine for the scene named in mainSceneName.
 */
#include "core/boot.h"
#include "platform/engine.h"

namespace farm {

void Boot::Start() {
    engine().LoadScene(mainSceneName);
}

}  // namespace farm
