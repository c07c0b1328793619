// The page's scenario hook, for tests: Module.farmScenario(jsonText) runs a scenario script's
// steps on the game as it plays, between the browser's frames, and resolves with
// {code, out, err, files}: the runner's exit code and report, and the text of every file the
// steps wrote ("dump_prefs", "dump_scene") by its name in the script. It waits for the game to
// start; it rejects when the game has ended.
Module["farmScenario"] = function (text) {
  return new Promise(function (resolve, reject) {
    function run() {
      if (Module.farmLoop === undefined) {
        setTimeout(run, 20);  // still starting
        return;
      }
      if (!Module.farmLoop) {
        reject(new Error("the game has ended"));
        return;
      }
      ccall("farm_run_scenario", null, ["number", "string"], [Module.farmLoop, String(text)]);
      var outcome = Module.farmScenarioOutcome;
      delete Module.farmScenarioOutcome;
      resolve(JSON.parse(outcome));
    }
    run();
  });
};
