#pragma once
// The page's test hook: Module.farmScenario(jsonText) runs a scenario's steps on the game as it
// plays (see scenario_hook.js).

namespace farm {

class WindowFrameLoop;

/// Hands the page the game the hook drives; nullptr once it has ended.
void ShareLoopWithScenarioHook(WindowFrameLoop* loop);

}  // namespace farm
