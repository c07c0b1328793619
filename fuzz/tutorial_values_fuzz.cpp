// Raw bytes as the tutorial's stored values: the completed steps record, then (after a form feed)
// the plots record the start setup rewrites. The tutorial opens the first step not completed,
// the start setup leaves a plots record with its ready plots and every other stored plot as it
// was, a completed step is stored, and a restart finds the same progress.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/currency_storage.h"
#include "farm/wheat_plots_system.h"
#include "fuzz/fuzz_host.h"
#include "platform/engine.h"
#include "platform/json.h"
#include "platform/storage.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "tutorial/universal_tutorial_2d.h"

namespace {

using farm::UniversalTutorial2D;
constexpr int kPlots = 8;
const char* const kStepIds[] = {"plant", "harvest", "sell"};

void Build(farm::Engine& e) {
    farm::GameObject& canvas = e.CreateObject("Canvas");
    canvas.AddComponent<farm::Canvas>();
    canvas.AddComponent<farm::RectTransform>().Fill();
    farm::GameObject& form = e.CreateObject("TalkingForm", &canvas);
    form.AddComponent<farm::RectTransform>();
    farm::GameObject& label = e.CreateObject("Text", &form);
    label.AddComponent<farm::RectTransform>();
    farm::Text& text = label.AddComponent<farm::Text>();

    farm::GameObject& plotsObject = e.CreateObject("Plots");
    plotsObject.SetActive(false);
    plotsObject.AddComponent<farm::WheatPlotsSystem>().plots.resize(kPlots);

    auto& t = e.CreateObject("Tutorial").AddComponent<UniversalTutorial2D>();
    t.talkingForm = &form;
    t.talkingText = &text;
    t.wheatPlotsSystem = plotsObject.GetComponent<farm::WheatPlotsSystem>();
    for (const char* id : kStepIds) {
        UniversalTutorial2D::TutorialStep step;
        step.stepId = id;
        t.steps.push_back(step);
    }
}

farm::fuzz::Host& TheHost() {
    static farm::fuzz::Host* host = [] {
        auto* h = new farm::fuzz::Host("tutorial");
        h->engine().RegisterScene("Tutorial", Build);
        return h;
    }();
    return *host;
}

UniversalTutorial2D& Tutorial(farm::Engine& e) {
    return *e.FindFirst<UniversalTutorial2D>(true);
}

// The first step not completed is open, or none is when all are.
void CheckOpenStep(UniversalTutorial2D& t) {
    for (const std::string& id : t.completedStepIds())
        if (farm::IsBlank(id)) std::abort();
    for (const char* id : kStepIds) {
        if (t.completedStepIds().count(id) == 0) {
            if (t.CurrentStepId() != id) std::abort();
            return;
        }
    }
    if (t.isTutorialRunning() && !t.CurrentStepId().empty()) std::abort();
}

bool ReadPlots(const std::string& text, UniversalTutorial2D::WheatPlotsSaveProxy& out) {
    farm::Json json;
    if (!farm::TryParseJson(text, json) || !json.is_object()) return false;
    farm::FromJson(json, out);
    return true;
}

// A plot's entry, 0 past the end (as the start setup reads a short record).
template <class T>
T At(const std::vector<T>& values, size_t i) {
    return i < values.size() ? values[i] : T{};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    farm::fuzz::Host& host = TheHost();
    host.Reset();
    farm::Engine& e = host.engine();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\f');
    const std::string steps(input.substr(0, split));
    const std::string plots(split == std::string_view::npos ? "" : input.substr(split + 1));
    e.prefs().SetString("UniversalTutorial2D.CompletedSteps", steps);
    if (split != std::string_view::npos) e.prefs().SetString("WheatPlots_Save", plots);
    // As the store keeps it (text that is not UTF-8 is mended on the way in).
    const std::string storedText = e.prefs().GetString("WheatPlots_Save");
    UniversalTutorial2D::WheatPlotsSaveProxy stored;
    ReadPlots(storedText, stored);

    host.Load("Tutorial");
    host.Frames(2);
    UniversalTutorial2D& t = Tutorial(e);
    CheckOpenStep(t);
    if (e.prefs().GetFloat(farm::CurrencyStorage::MoneyKey, -1) != t.startMoneyAmount) std::abort();

    // The start setup's plots: its ready ones, and every other plot as stored (a record that
    // needed no change is left as it was, so its arrays keep their length).
    UniversalTutorial2D::WheatPlotsSaveProxy after;
    const std::string afterText = e.prefs().GetString("WheatPlots_Save");
    if (!ReadPlots(afterText, after)) std::abort();
    if ((after.states.size() != kPlots || after.finishUtcTicks.size() != kPlots) &&
        afterText != storedText)
        std::abort();
    for (size_t i = 0; i < kPlots; ++i) {
        if (i < 3) {
            if (At(after.states, i) != 2 || At(after.finishUtcTicks, i) != 0) std::abort();
        } else if (At(after.states, i) != At(stored.states, i) ||
                   At(after.finishUtcTicks, i) != At(stored.finishUtcTicks, i)) {
            std::abort();
        }
    }

    // A completed step is stored with the earlier ones, and a restart finds them all.
    const std::string open = t.CurrentStepId();
    if (!open.empty()) t.CompleteCurrentStep();
    host.Frames(2);
    const std::set<std::string> done = Tutorial(e).completedStepIds();
    if (!open.empty() && done.count(open) == 0) std::abort();
    host.Load("Tutorial");
    host.Frames(1);
    if (Tutorial(e).completedStepIds() != done) std::abort();
    CheckOpenStep(Tutorial(e));
    if (host.errors() != 0) std::abort();
    return 0;
}
