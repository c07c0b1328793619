#pragma once
// One started routine or delayed call, as the engine keeps it.
#include "engine/engine_state.h"

namespace farm::detail {

struct EngineState::Scheduled {
    RoutineId id = 0;
    Component* owner = nullptr;  // entries are stopped in the owner's teardown, never dangling
    Routine::Handle handle;      // a routine, or
    std::function<void()> call;  // a delayed call
    Routine::WaitKind kind = Routine::WaitKind::None;
    TimeBase base = TimeBase::Game;
    double wakeAt = 0;
    int64_t armedFrame = 0;
    bool dead = false;
};

}  // namespace farm::detail
