#include "core/boot.h"

namespace farm {

void Boot::Start() {
    engine().LoadScene(mainSceneName);
}

}  // namespace farm
