#include "scenes/game_scenes.h"

#include "animals/voice_animal_passive_income_runner.h"
#include "core/boot.h"
#include "platform/engine.h"
#include "scenes/main_scene.h"
#include "services/ad_mediator.h"
#include "services/crash_reporter.h"
#include "services/lite_analytics.h"
#include "services/services_bootstrap.h"

namespace farm {

namespace {

void BuildBootScene(Engine& engine) {
    engine.CreateObject("Boot").AddComponent<Boot>();
    // The process-wide services: each keeps itself across scene loads.
    engine.CreateObject("ServicesBootstrap").AddComponent<ServicesBootstrap>();
    engine.CreateObject("CrashReporter").AddComponent<CrashReporter>();
    engine.CreateObject("LiteAnalytics").AddComponent<LiteAnalytics>();
    engine.CreateObject("AdMediator").AddComponent<AdMediator>();
}

}  // namespace

void RegisterGameScenes(Engine& engine) {
    engine.RegisterScene("Boot", BuildBootScene);
    engine.RegisterScene("MainScene", BuildMainScene);
    // The income runner outlives every scene: it is made once, before the first one.
    engine.beforeFirstSceneLoad.Add(
        [&engine] { VoiceAnimalPassiveIncomeRunner::Bootstrap(engine); });
}

}  // namespace farm
