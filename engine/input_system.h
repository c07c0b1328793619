#pragma once
// Moves the registry's Input on to a new frame before any component reads it.
#include "platform/engine.h"
#include "platform/input.h"

namespace farm {

class InputSystem final : public EngineSystem {
  public:
    void BeginFrame(Engine& engine) override {
        engine.Get<Input>().AdvanceFrame(engine.time().unscaledDeltaTime);
    }
};

}  // namespace farm
