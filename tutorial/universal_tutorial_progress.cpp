// The tutorial's stored progress, its start setup, the intro acts and the analytics reports.
#include <algorithm>
#include <set>

#include "farm/wheat_plots_system.h"
#include "platform/engine.h"
#include "platform/storage.h"
#include "platform/text.h"
#include "services/lite_analytics.h"
#include "tutorial/lite_analytics_progress.h"
#include "tutorial/tutorial_progress_sink.h"
#include "tutorial/universal_tutorial_2d.h"

namespace farm {

namespace {

// The stored record keeps plot states as plain integers, so the enum value is converted once here.
constexpr int kReadyState = static_cast<int>(WheatPlotsSystem::PlotState::Ready);
constexpr const char* kGroup = "tutorial";

/// `values` made exactly `size` long, keeping the entries both lengths share.
template <class T>
void FitLength(std::vector<T>& values, size_t size) {
    // A longer list loses its tail and a shorter one is filled with zeros: two stored states for
    // four plots gain two zeros.
    values.resize(size, T{});
}

// Limits a step's part of the checkpoint order to 0..799. Starts then fall in 100..899, below the
// 999 of tutorial_done, finished texts in 1000..1799 and completions in 2000..2799, so the ranges
// never mix however many steps there are.
int StepOrder(int index) {
    return index < 0 ? 0 : (index > 799 ? 799 : index);
}

}  // namespace

// --- start setup ---

void UniversalTutorial2D::ApplyStartSetupIfNeeded() {
    PreferenceStore& prefs = engine().prefs();
    // The setup is skipped only when it is meant to run once, has a key and that key holds 1. With
    // the option off or the key empty, each call grants the money again.
    if (applyStartSetupOnce && !startSetupSaveKey.empty() &&
        prefs.GetInt(startSetupSaveKey, 0) == 1)
        return;
    // Added to the stored balance, not put in its place: 50 on a balance of 100 gives 150.
    if (startMoneyAmount > 0)
        prefs.SetFloat(MoneyKey, prefs.GetFloat(MoneyKey, 0) + startMoneyAmount);
    GrantReadyPlots();
    // Marked as done after both grants, and one flush follows for the money, the plots and the
    // mark.
    if (applyStartSetupOnce && !startSetupSaveKey.empty()) prefs.SetInt(startSetupSaveKey, 1);
    prefs.Flush();
    engine().log().Info("UniversalTutorial2D: start setup applied.");
}

// Changes the stored record only; the plots system is read for its number of plots and its key and
// is not itself changed. The flush is left to the caller.
void UniversalTutorial2D::GrantReadyPlots() {
    WheatPlotsSystem* plots = wheatPlotsSystem.get();
    if (!plots) return;
    const size_t count = plots->plots.size();
    if (count == 0) return;
    const std::string& key = plots->saveKey.empty() ? fallbackWheatPlotsSaveKey : plots->saveKey;
    if (key.empty()) return;
    PreferenceStore& prefs = engine().prefs();
    // Stays a default record when nothing is stored or the text does not parse; FitLength then
    // gives it one entry for each plot.
    WheatPlotsSaveProxy record;
    if (prefs.HasKey(key)) {
        const std::string stored = prefs.GetString(key);
        Json json;
        if (!stored.empty()) {
            if (TryParseJson(stored, json) && json.is_object())
                FromJson(json, record);
            else
                engine().log().Warning(
                    "UniversalTutorial2D: the stored record under '" + key +
                    "' does not parse; the start setup begins from empty plots.");
        }
    }
    FitLength(record.states, count);
    FitLength(record.finishUtcTicks, count);
    bool changed = false;
    for (int index : startReadyPlotIndices) {
        // Indices outside the existing plots are ignored.
        if (index < 0 || static_cast<size_t>(index) >= count) continue;
        const auto at = static_cast<size_t>(index);
        // A plot that is ready with no finish time needs no change, so an index listed twice
        // counts once, and a record that already fits is not written again.
        if (record.states[at] == kReadyState && record.finishUtcTicks[at] == 0) continue;
        record.states[at] = kReadyState;
        record.finishUtcTicks[at] = 0;
        changed = true;
    }
    if (changed) prefs.SetString(key, ToCompactJson(ToJson(record)));
}

// --- completed steps ---

void UniversalTutorial2D::LoadCompletedSteps() {
    // Cleared first, so each early return below leaves no step done and the tutorial begins at its
    // start.
    _completedStepIds.clear();
    if (!saveCompletedSteps || completedStepsSaveKey.empty()) return;
    PreferenceStore& prefs = engine().prefs();
    // Nothing stored is a normal first launch and gets no warning, unlike a record that does not
    // parse.
    if (!prefs.HasKey(completedStepsSaveKey)) return;
    const std::string stored = prefs.GetString(completedStepsSaveKey);
    if (stored.empty()) return;
    Json json;
    if (!TryParseJson(stored, json) || !json.is_object()) {
        engine().log().Warning("UniversalTutorial2D: the stored completed steps under '" +
                               completedStepsSaveKey +
                               "' do not parse; the tutorial starts from its first step.");
        return;
    }
    // A field of the record missing is an older record; one of another type is damage, which
    // would otherwise read as nothing done without a word.
    if (const auto ids = json.find("ids"); ids != json.end()) {
        if (!ids->is_array()) {
            engine().log().Warning("UniversalTutorial2D: the stored completed steps under '" +
                                   completedStepsSaveKey +
                                   "' hold no list of step ids; the tutorial starts from its "
                                   "first step.");
            return;
        }
        if (!std::all_of(ids->begin(), ids->end(), [](const Json& id) { return id.is_string(); }))
            engine().log().Warning("UniversalTutorial2D: the stored completed steps under '" +
                                   completedStepsSaveKey +
                                   "' list ids that are not text; those steps are not done.");
    }
    CompletedStepsData data;
    FromJson(json, data);
    // Blank ids are dropped, as MarkCompleted never stores them.
    for (const std::string& id : data.ids)
        if (!IsBlank(id)) _completedStepIds.insert(id);
}

void UniversalTutorial2D::MarkCompleted(const TutorialStep& step) {
    if (!saveCompletedSteps || IsBlank(step.stepId)) return;
    // A step that was already marked ends here, without another write and flush.
    if (!_completedStepIds.insert(step.stepId).second) return;
    // Without a key the step still counts as done in memory, until the set is cleared or loaded
    // again.
    if (completedStepsSaveKey.empty()) return;
    CompletedStepsData data;
    // The whole set is written each time, so the stored list always replaces the earlier one.
    data.ids.assign(_completedStepIds.begin(), _completedStepIds.end());
    PreferenceStore& prefs = engine().prefs();
    prefs.SetString(completedStepsSaveKey, ToCompactJson(ToJson(data)));
    prefs.Flush();
}

// Only reports; the steps stay as they are. An id used three times is listed twice, once for each
// repeat after the first.
void UniversalTutorial2D::WarnAboutStepIds() {
    std::set<std::string> seen;
    int blank = 0;
    std::string repeated;
    for (const TutorialStep& step : steps) {
        if (IsBlank(step.stepId)) {
            ++blank;
        } else if (!seen.insert(step.stepId).second) {
            repeated += (repeated.empty() ? "'" : ", '") + step.stepId + "'";
        }
    }
    if (!repeated.empty())
        engine().log().Warning("UniversalTutorial2D: step ids repeat (" + repeated +
                               "); a later step with a completed id is skipped.");
    if (blank > 0)
        engine().log().Warning("UniversalTutorial2D: " + std::to_string(blank) +
                               " step(s) without an id are never stored and run at every launch.");
}

void UniversalTutorial2D::ResetCompletedSteps() {
    // The set in memory is cleared even when there is no key to delete.
    _completedStepIds.clear();
    if (completedStepsSaveKey.empty()) return;
    engine().prefs().DeleteKey(completedStepsSaveKey);
    engine().prefs().Flush();
}

// Forgets only that the setup was applied. Money and plots already granted stay, so the next run
// of the setup adds its money on top.
void UniversalTutorial2D::ResetStartSetupProgress() {
    if (startSetupSaveKey.empty()) return;
    engine().prefs().DeleteKey(startSetupSaveKey);
    engine().prefs().Flush();
}

void UniversalTutorial2D::ResetTutorialActsProgress() {
    // Cleared in memory as well, so ShowTutorialActs works again at once, without a reload.
    _introActsCompleted = false;
    if (!introActsCompletedSaveKey.empty()) engine().prefs().DeleteKey(introActsCompletedSaveKey);
    engine().prefs().Flush();
}

void UniversalTutorial2D::ResetAllTutorialProgress() {
    ResetCompletedSteps();
    ResetStartSetupProgress();
    ResetTutorialActsProgress();
}

// --- intro acts ---

void UniversalTutorial2D::LoadActsFlag() {
    // The acts count as not seen unless saving is on, a key is set and the stored value is exactly
    // 1.
    _introActsCompleted = false;
    if (saveTutorialActsProgress && !introActsCompletedSaveKey.empty())
        _introActsCompleted = engine().prefs().GetInt(introActsCompletedSaveKey, 0) == 1;
}

void UniversalTutorial2D::SaveActsFlag() {
    if (!saveTutorialActsProgress) return;
    PreferenceStore& prefs = engine().prefs();
    if (!introActsCompletedSaveKey.empty())
        prefs.SetInt(introActsCompletedSaveKey, _introActsCompleted ? 1 : 0);
    prefs.Flush();
}

// True when the acts should follow this step's texts: the option is on, at least one act object is
// set, they have not been completed and the step is the one named for them.
bool UniversalTutorial2D::IntroActsOpenFor(const TutorialStep& step) const {
    return showIntroActsAfterTextsFinished && (tutorialAct1 || tutorialAct2) &&
           !_introActsCompleted && step.stepId == introActsStepId;
}

void UniversalTutorial2D::SetActsStage(TutorialActsStage stage, bool report) {
    // The stage is set before the objects are switched, so code that runs on their activation sees
    // the new stage. At most one act is shown, and None hides both.
    _tutorialActsStage = stage;
    if (GameObject* act = tutorialAct1.get()) act->SetActive(stage == TutorialActsStage::Act1);
    if (GameObject* act = tutorialAct2.get()) act->SetActive(stage == TutorialActsStage::Act2);
    if (!report) return;
    if (stage == TutorialActsStage::Act1) ReportAct("intro_act_1", 40);
    if (stage == TutorialActsStage::Act2) ReportAct("intro_act_2", 41);
}

// One step forward: Act1 to Act2, Act2 to completion. With no act showing it does nothing.
void UniversalTutorial2D::AdvanceTutorialActs() {
    if (_tutorialActsStage == TutorialActsStage::Act1)
        SetActsStage(TutorialActsStage::Act2, true);
    else if (_tutorialActsStage == TutorialActsStage::Act2)
        CompleteActs();
}

void UniversalTutorial2D::ShowTutorialActs() {
    if (_introActsCompleted) return;
    SetActsStage(TutorialActsStage::Act1, true);
}

// Hides the acts without marking them completed, so they can be shown again. It also does not
// resume the step, which CompleteActs does.
void UniversalTutorial2D::HideTutorialActs() {
    SetActsStage(TutorialActsStage::None, true);
}

void UniversalTutorial2D::CompleteActs() {
    _introActsCompleted = true;
    SaveActsFlag();
    ReportAct("intro_acts_done", 42);
    // Has to come before the arrow is updated and nearness is tested, as both require the stage to
    // be None.
    SetActsStage(TutorialActsStage::None, true);
    const TutorialStep* step = OpenStep();
    // The acts can also be shown by hand during another step, or with no tutorial running; then
    // there is no step to carry on with.
    if (!_isTutorialRunning || !step || step->stepId != introActsStepId) return;
    if (StepWaits(*step)) {
        // Must be set first: CompleteIfProximityCannotEnd does nothing for a step that is not
        // waiting. The call is needed because a missing player or target would leave this step
        // without an end.
        _isWaitingForEvent = true;
        UpdateArrow();
        CompleteIfProximityCannotEnd(*step);
    } else {
        CompleteOpenStep();
    }
}

// --- analytics ---

TutorialProgressSink* UniversalTutorial2D::Analytics() {
    if (!trackAnalytics) return nullptr;
    // A registered sink takes precedence over the LiteAnalytics adapter. It is looked up at every
    // report, so one registered later is used from then on.
    if (TutorialProgressSink* sink = TutorialProgressSink::Of(engine())) return sink;
    if (!LiteAnalytics::I(engine())) return nullptr;
    // The adapter is made at the first report that needs it and kept by this object; the caller
    // gets a plain pointer it does not own.
    if (!_analytics) _analytics = std::make_unique<LiteAnalyticsProgress>(engine());
    return _analytics.get();
}

void UniversalTutorial2D::ReportTutorialStart() {
    if (TutorialProgressSink* sink = Analytics()) {
        sink->TutorialStarted();
        sink->ReachCheckpoint("tutorial_start", 1, kGroup);
    }
}

void UniversalTutorial2D::ReportTutorialDone() {
    if (TutorialProgressSink* sink = Analytics()) {
        sink->TutorialCompleted();
        sink->ReachCheckpoint("tutorial_done", 999, kGroup);
    }
}

void UniversalTutorial2D::ReportStepStart(const TutorialStep& step) {
    TutorialProgressSink* sink = Analytics();
    // This option also governs the stage reports below: with it off, no stage is reported either.
    if (!sink || !logPerStepStart || IsBlank(step.stepId)) return;
    // The fifth step has index 4 and so order 104.
    sink->ReachCheckpoint("step_" + step.stepId + "_start", 100 + StepOrder(_currentStepIndex),
                          kGroup);
    const std::string* stages[3] = {&analyticsStage1StepId, &analyticsStage2StepId,
                                    &analyticsStage3StepId};
    // Stages get orders 10, 20 and 30, between the tutorial's start at 1 and the first act at 40.
    // A step named for two stages reports both.
    for (int n = 1; n <= 3; ++n) {
        const std::string& id = *stages[n - 1];
        if (IsBlank(id) || step.stepId != id) continue;
        sink->TutorialStageReached(n);
        sink->ReachCheckpoint("stage_" + std::to_string(n) + "_reached", 10 * n, kGroup);
    }
}

void UniversalTutorial2D::ReportTextsFinished(const TutorialStep& step) {
    TutorialProgressSink* sink = Analytics();
    if (!sink || !logPerStepTextsFinished || IsBlank(step.stepId)) return;
    sink->ReachCheckpoint("step_" + step.stepId + "_texts", 1000 + StepOrder(_currentStepIndex),
                          kGroup);
}

void UniversalTutorial2D::ReportStepCompleted(const TutorialStep& step) {
    TutorialProgressSink* sink = Analytics();
    if (!sink || !logPerStepCompleted || IsBlank(step.stepId)) return;
    // The order comes from the current index, not from `step`, so this has to be called before the
    // tutorial moves on.
    sink->ReachCheckpoint("step_" + step.stepId + "_done", 2000 + StepOrder(_currentStepIndex),
                          kGroup);
}

void UniversalTutorial2D::ReportAct(const char* checkpoint, int order) {
    TutorialProgressSink* sink = Analytics();
    if (!sink || !logIntroActsAnalytics) return;
    sink->ReachCheckpoint(checkpoint, order, kGroup);
}

}  // namespace farm
