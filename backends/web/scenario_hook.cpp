#include "backends/web/scenario_hook.h"

#include <emscripten.h>

#include <string>

#include "app/scenario_on_game.h"
#include "app/window_host.h"
#include "platform/storage.h"

namespace farm {

void ShareLoopWithScenarioHook(WindowFrameLoop* loop) {
    // The page keeps the loop's address, so the game needs no global of its own for it.
    EM_ASM({ Module.farmLoop = $0; }, loop);
}

}  // namespace farm

/// Called by Module.farmScenario between the browser's frames; the outcome (JSON text) is left in
/// Module.farmScenarioOutcome.
extern "C" EMSCRIPTEN_KEEPALIVE void farm_run_scenario(farm::WindowFrameLoop* loop,
                                                       const char* script) {
    farm::AttachedGame game;
    game.engine = &loop->engine();
    game.runFrame = [loop](double seconds) { loop->RunScriptedFrame(seconds); };
    const std::string outcome = farm::RunScenarioOnGame(script, game, loop->engine().files().Root())
                                    .dump(-1, ' ', false, farm::Json::error_handler_t::replace);
    EM_ASM({ Module.farmScenarioOutcome = UTF8ToString($0); }, outcome.c_str());
}
