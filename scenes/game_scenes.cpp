#include "scenes/game_scenes.h"

#include "animals/animals_operations.h"
#include "barn/barn_operations.h"
#include "core/boot.h"
#include "core/core_operations.h"
#include "scenes/main_scene.h"
#include "ui/ui_operations.h"

namespace farm {

namespace {

void BuildBootScene(Engine& engine) {
    engine.CreateObject("Boot").AddComponent<Boot>();
}

}  // namespace

void RegisterGameScenes(Engine& engine) {
    engine.RegisterScene("Boot", BuildBootScene);
    engine.RegisterScene("MainScene", BuildMainScene);
}

void RegisterGameOperations(Operations& ops) {
    RegisterCoreOperations(ops);
    RegisterUiOperations(ops);
    RegisterAnimalsOperations(ops);
    RegisterBarnOperations(ops);
}

}  // namespace farm
