#pragma once
// A fresh folder per test, scripts run through the runner with their output kept, and a session
// whose steps can be run one at a time.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "app/scenario_runner.h"
#include "app/scenario_session.h"
#include "app/scenario_steps.h"
#include "app/temp_folder.h"
#include "tests/support/temp_dir.h"

namespace farm::test {

class AppTest : public ::testing::Test {
  protected:
    AppTest() : folder_("farm-app-test-") {
        if (folder_.path().empty()) throw std::runtime_error(folder_.error());
    }

    std::filesystem::path dir() const { return folder_.path(); }
    std::filesystem::path dataDir() const { return folder_.path() / "data"; }

    /// Runs a script on the data folder; out() and err() keep what it printed.
    int Run(const Json& script) {
        out_.str({});
        err_.str({});
        ScenarioRun run;
        run.dataDir = dataDir();
        run.baseDir = dir();
        run.echoLog = false;
        return RunScenario(script, run, out_, err_);
    }
    /// Runs the command line as `farmgame scenario ...` would.
    int Command(std::vector<std::string> args) {
        out_.str({});
        err_.str({});
        return RunScenarioCommand(args, out_, err_);
    }
    static Json Steps(Json steps) { return Json{{"steps", std::move(steps)}}; }
    std::string out() const { return out_.str(); }
    std::string err() const { return err_.str(); }

    /// A started session on the data folder.
    ScenarioSession& Session() {
        if (!session_) {
            ScenarioOptions options;
            options.dataDir = dataDir();
            options.baseDir = dir();
            options.echoLog = false;
            session_ = std::make_unique<ScenarioSession>(options);
            std::string error;
            if (!session_->Start(error)) ADD_FAILURE() << "the game did not start: " << error;
        }
        return *session_;
    }
    /// One step on Session(); a step that does not check is a test failure.
    StepResult Step(const Json& step) {
        std::string error;
        const StepDef* def = CheckStep(table_, step, error);
        if (!def) {
            ADD_FAILURE() << step.dump() << " does not check: " << error;
            return StepResult::Abort(error);
        }
        return RunStep(Session(), *def, step);
    }

    std::vector<StepDef> table_ = ScenarioStepTable();

  private:
    TempFolder folder_;
    std::unique_ptr<ScenarioSession> session_;  // goes before the folder
    std::ostringstream out_, err_;
};

/// Steps, frames and lookups on a session the test starts itself (at a size, in a language).
class StartedSessionTest : public AppTest {
  protected:
    /// Options for a session on a screen of that size in that language, in a data folder of its
    /// own (`tag` tells apart sessions of one test on the same screen and language).
    ScenarioOptions OptionsAt(int width, int height, const std::string& language,
                              const std::string& tag) {
        ScenarioOptions options;
        options.language = language;
        options.dataDir =
            dataDir() / (std::to_string(width) + "x" + std::to_string(height) + language + tag);
        options.baseDir = dir();
        options.echoLog = false;
        options.width = width;
        options.height = height;
        return options;
    }
    Engine& engine() { return *session_->engine(); }
    /// One step on the started session; a step that does not check aborts.
    StepResult Run(const Json& step) {
        std::string error;
        const StepDef* def = CheckStep(table_, step, error);
        if (!def) return StepResult::Abort(step.dump() + " does not check: " + error);
        return RunStep(*session_, *def, step);
    }
    /// Runs steps, then `settleFrames` frames; false at the first that did not pass.
    bool RunAll(const Json& steps, std::string& why, int settleFrames = 1) {
        for (const Json& step : steps) {
            StepResult r = Run(step);
            if (r.status != StepStatus::Passed) {
                why = step.dump() + ": " + r.message;
                return false;
            }
        }
        return Run(Json{{"frames", settleFrames}}).status == StepStatus::Passed;
    }
    /// Down for a frame, then up for one: a press the next step does not see again.
    void PressKey(const char* key) {
        Run(Json{{"key", key}, {"frames", 1}});
        Run(Json{{"frames", 1}});
    }
    bool Active(const std::string& path) {
        GameObject* o = engine().Find(path);
        return o && o->activeInHierarchy();
    }

    std::unique_ptr<ScenarioSession> session_;
};

}  // namespace farm::test
