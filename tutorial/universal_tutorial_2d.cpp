/*
 * Runs the tutorial as a state machine: open a step, type its pages, wait if the step needs it,
 * complete it, then open the next step not yet completed. OpenStepAt, ShowPage, FinishPages and
 * CompleteOpenStep pass control along that path and share the step and page indexes and the
 * running, typing and waiting flags. Events raised on the way may call back into the tutorial, so
 * the step index is compared again after them. Awake has to load the completed ids before
 * StartTutorial searches for a step.
 */
#include "tutorial/universal_tutorial_2d.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/operations.h"
#include "platform/storage.h"
#include "platform/text.h"
#include "tutorial/lite_analytics_progress.h"

namespace farm {

namespace {

using GameLanguage = UniversalTutorial2D::GameLanguage;

/// At most this many measurements wait for a label that is not laid out yet.
constexpr int kMeasureAttempts = 8;

}  // namespace

// Scene wiring and scripts reach these methods by the strings, so a renamed method has to keep its
// string.
void UniversalTutorial2D::Declare(Declaration<UniversalTutorial2D>& d) {
    using U = UniversalTutorial2D;
    d.Operation("StartTutorial", &U::StartTutorial);
    d.Operation("RestartTutorial", &U::RestartTutorial);
    d.Operation("OnTalkingFormPressed", &U::OnTalkingFormPressed);
    d.Operation("SkipToLastText", &U::SkipToLastText);
    d.Operation("CompleteCurrentStep", &U::CompleteCurrentStep);
    d.Operation("CompleteStepById", &U::CompleteStepById);
    d.Operation("IsCurrentStepId", &U::IsCurrentStepId);
    d.Operation("AdvanceTutorialActs", &U::AdvanceTutorialActs);
    d.Operation("ShowTutorialActs", &U::ShowTutorialActs);
    d.Operation("HideTutorialActs", &U::HideTutorialActs);
    d.Operation("ResetCompletedSteps", &U::ResetCompletedSteps);
    d.Operation("ResetStartSetupProgress", &U::ResetStartSetupProgress);
    d.Operation("ResetTutorialActsProgress", &U::ResetTutorialActsProgress);
    d.Operation("ResetAllTutorialProgress", &U::ResetAllTutorialProgress);
}

// --- localized text ---

const std::string& UniversalTutorial2D::LocalizedText::Get(GameLanguage lang) const {
    // The chosen language comes first and the last entry is returned untested. For Portuguese with
    // a blank pt and en "Hi" the result is "Hi"; a blank result means that all three are blank.
    const std::string* order[3] = {&en, &es, &pt};
    if (lang == GameLanguage::Portuguese) {
        order[0] = &pt;
        order[1] = &en;
        order[2] = &es;
    } else if (lang == GameLanguage::Spanish) {
        order[0] = &es;
        order[1] = &en;
        order[2] = &pt;
    }
    for (int i = 0; i < 2; ++i)
        if (!IsBlank(*order[i])) return *order[i];
    return *order[2];
}

bool UniversalTutorial2D::LocalizedText::IsEmpty() const {
    return IsBlank(en) && IsBlank(es) && IsBlank(pt);
}

// --- records ---

Json ToJson(const UniversalTutorial2D::CompletedStepsData& data) {
    Json j = Json::object();
    j["ids"] = data.ids;
    return j;
}

void FromJson(const Json& json, UniversalTutorial2D::CompletedStepsData& data) {
    ReadField(json, "ids", data.ids);
}

Json ToJson(const UniversalTutorial2D::WheatPlotsSaveProxy& data) {
    Json j = Json::object();
    j["states"] = data.states;
    j["finishUtcTicks"] = data.finishUtcTicks;
    return j;
}

void FromJson(const Json& json, UniversalTutorial2D::WheatPlotsSaveProxy& data) {
    ReadField(json, "states", data.states);
    ReadField(json, "finishUtcTicks", data.finishUtcTicks);
}

// --- hooks ---

UniversalTutorial2D::UniversalTutorial2D() = default;
// Defined here because the header only forward-declares LiteAnalyticsProgress, and unique_ptr
// needs the complete type to delete it.
UniversalTutorial2D::~UniversalTutorial2D() = default;

void UniversalTutorial2D::Awake() {
    ApplyStartSetupIfNeeded();
    LoadCompletedSteps();
    LoadActsFlag();
    WarnAboutStepIds();
    _currentLanguage = GameSettingsUI::CurrentLanguage(engine());
    SetTalkingFormActive(false);
    SetArrowVisible(false);
    SetActsStage(TutorialActsStage::None, false);
}

void UniversalTutorial2D::OnEnable() {
    // The callback reaches the component through a Ref and does nothing when that gives null.
    Ref<UniversalTutorial2D> self(this);
    _languageSubscription =
        GameSettingsUI::LanguageChanged(engine()).Subscribe([self](GameLanguage lang) {
            if (auto* me = self.get()) me->OnLanguageChanged(lang);
        });
}

void UniversalTutorial2D::OnDisable() {
    _languageSubscription.reset();
}

void UniversalTutorial2D::Start() {
    if (playOnStart) StartTutorial();
}

void UniversalTutorial2D::Update() {
    // Comes before the running check, so delivery goes on after the last step has stopped the
    // tutorial.
    if (_analytics) _analytics->Deliver();
    if (!_isTutorialRunning) return;
    UpdateArrow();
    TestProximityCompletion();
}

// --- operations ---

void UniversalTutorial2D::StartTutorial() {
    if (steps.empty()) {
        FinishTutorial();
        return;
    }
    StopTyping();
    _isWaitingForEvent = false;
    _isTutorialRunning = true;
    _isTyping = false;
    ReportTutorialStart();
    // Resumes behind the completed steps: with the first two of three stored, index 2 opens. If
    // all of them are stored, the tutorial finishes at once.
    const int first = NextAvailableStep(0);
    if (first >= 0)
        OpenStepAt(first);
    else
        FinishTutorial();
}

// The completed ids survive ResetShown, so a restart still skips the steps they name.
void UniversalTutorial2D::RestartTutorial() {
    ResetShown();
    StartTutorial();
}

// A press reveals a page that is still typing, else turns to the next page, else finishes the
// pages. Pressing through two pages while each is typing takes four presses: reveal, turn, reveal,
// finish. While the step waits for its event, presses are ignored.
void UniversalTutorial2D::OnTalkingFormPressed() {
    if (!_isTutorialRunning || _isWaitingForEvent) return;
    const TutorialStep* step = OpenStep();
    if (!step) return;
    const int count = ValidPageCount(*step);
    if (count > 0 && _isTyping) {
        StopTyping();
        if (Text* label = talkingText.get()) label->maxVisibleCharacters = MeasureCharacters();
        _isTyping = false;
    } else if (count > 0 && _currentTextIndex < count - 1) {
        ShowPage(_currentTextIndex + 1);
    } else {
        FinishPages();
    }
}

// Stops on the last page, fully revealed, without finishing it; the next press does that. A step
// without pages has nothing to stop on and finishes its texts here.
void UniversalTutorial2D::SkipToLastText() {
    if (!_isTutorialRunning || _isWaitingForEvent) return;
    const TutorialStep* step = OpenStep();
    if (!step) return;
    const int count = ValidPageCount(*step);
    if (count == 0) {
        FinishPages();
        return;
    }
    StopTyping();
    _currentTextIndex = count - 1;
    SetTalkingFormActive(true);
    if (Text* label = talkingText.get()) {
        label->text = ValidPage(*step, _currentTextIndex);
        label->maxVisibleCharacters = MeasureCharacters();
    }
    _isTyping = false;
}

void UniversalTutorial2D::CompleteCurrentStep() {
    if (!_isTutorialRunning || !OpenStep()) return;
    CompleteOpenStep();
}

// The id has to match the open step, so a late call for an earlier step, or an early one for a
// later step, changes nothing.
void UniversalTutorial2D::CompleteStepById(std::string stepId) {
    if (!_isTutorialRunning) return;
    const TutorialStep* step = OpenStep();
    if (!step || step->stepId != stepId) return;
    CompleteOpenStep();
}

bool UniversalTutorial2D::IsCurrentStepId(std::string stepId) const {
    // A blank id is refused here, or it would match an open step whose own id is blank.
    if (!_isTutorialRunning || IsBlank(stepId)) return false;
    const TutorialStep* step = OpenStep();
    return step && step->stepId == stepId;
}

std::string UniversalTutorial2D::CurrentStepId() const {
    const TutorialStep* step = OpenStep();
    return step ? step->stepId : std::string();
}

// --- steps ---

UniversalTutorial2D::TutorialStep* UniversalTutorial2D::OpenStep() {
    // An index of -1 stands for no open step, and callers test for the null it gives.
    if (_currentStepIndex < 0 || _currentStepIndex >= static_cast<int>(steps.size()))
        return nullptr;
    return &steps[static_cast<size_t>(_currentStepIndex)];
}

const UniversalTutorial2D::TutorialStep* UniversalTutorial2D::OpenStep() const {
    return const_cast<UniversalTutorial2D*>(this)->OpenStep();
}

// A step with a blank id never counts as completed, so it opens whenever the search reaches it.
// With saveCompletedSteps off the same holds for all steps.
bool UniversalTutorial2D::IsStepCompleted(const TutorialStep& step) const {
    return saveCompletedSteps && !IsBlank(step.stepId) && _completedStepIds.count(step.stepId) > 0;
}

int UniversalTutorial2D::NextAvailableStep(int from) const {
    for (int i = std::max(from, 0); i < static_cast<int>(steps.size()); ++i)
        if (!IsStepCompleted(steps[static_cast<size_t>(i)])) return i;
    return -1;
}

void UniversalTutorial2D::OpenStepAt(int index) {
    if (index < 0 || index >= static_cast<int>(steps.size())) {
        FinishTutorial();
        return;
    }
    StopTyping();
    _isTyping = false;
    _isWaitingForEvent = false;
    _currentStepIndex = index;
    // No page is shown yet: until ShowPage sets a number, OnLanguageChanged leaves the page text
    // alone.
    _currentTextIndex = -1;
    // The event may reshape the scene; the step itself is read again afterwards.
    steps[static_cast<size_t>(index)].onStepStarted.Raise();
    // A handler that completed this step or stopped the tutorial has already set the state; going
    // on would report and show a step that is no longer open.
    if (_currentStepIndex != index) return;
    ReportStepStart(steps[static_cast<size_t>(index)]);
    RefreshTargetLabel();
    SetArrowVisible(false);
    if (ValidPageCount(steps[static_cast<size_t>(index)]) == 0) {
        FinishPages();
        return;
    }
    SetTalkingFormActive(true);
    ShowPage(0);
}

// Get falls back to the other languages, so a page drops out only when it is blank in all three.
// The count and the numbering are therefore the same in each language, and the page index stays
// valid across a language change.
int UniversalTutorial2D::ValidPageCount(const TutorialStep& step) const {
    int count = 0;
    for (const LocalizedText& page : step.texts)
        if (!IsBlank(page.Get(_currentLanguage))) ++count;
    return count;
}

// Numbers count only the pages that have text: for "A", blank, "B", number 1 gives "B". A number
// past the end gives an empty string.
std::string UniversalTutorial2D::ValidPage(const TutorialStep& step, int number) const {
    int n = 0;
    for (const LocalizedText& page : step.texts) {
        const std::string& text = page.Get(_currentLanguage);
        if (IsBlank(text)) continue;
        if (n == number) return text;
        ++n;
    }
    return {};
}

// One reason is enough: a step with a target waits even with both flags off.
bool UniversalTutorial2D::StepWaits(const TutorialStep& step) const {
    return step.waitForExternalEvent || step.autoCompleteWhenNear || step.target.get() != nullptr;
}

void UniversalTutorial2D::FinishPages() {
    TutorialStep* step = OpenStep();
    if (!step) return;
    const int index = _currentStepIndex;
    StopTyping();
    SetTalkingFormActive(false);
    step->onTextsFinished.Raise();
    // The event may have completed the step or stopped the tutorial, so the step is looked up
    // again before it is used.
    if (_currentStepIndex != index || !OpenStep()) return;
    step = OpenStep();
    ReportTextsFinished(*step);
    if (IntroActsOpenFor(*step)) {
        // The acts hold the tutorial at this step: with the waiting flag set, presses on the form
        // are ignored and the step is not completed here.
        _isWaitingForEvent = true;
        SetArrowVisible(false);
        SetActsStage(TutorialActsStage::Act1, true);
        return;
    }
    UpdateArrow();
    if (StepWaits(*step)) {
        // Set before the proximity check, which may complete the step at once. Set afterwards, the
        // flag would land on the next step and block its presses.
        _isWaitingForEvent = true;
        CompleteIfProximityCannotEnd(*step);
    } else {
        CompleteOpenStep();
    }
}

void UniversalTutorial2D::CompleteOpenStep() {
    TutorialStep* step = OpenStep();
    if (!step) return;
    const int index = _currentStepIndex;
    StopTyping();
    _isWaitingForEvent = false;
    SetTalkingFormActive(false);
    // Marking and reporting come before the event, because its handler may move the tutorial on
    // and this step would then no longer be the open one.
    MarkCompleted(*step);
    ReportStepCompleted(*step);
    step->onStepCompleted.Raise();
    // A completion call from inside the event has already moved the tutorial on.
    if (_currentStepIndex != index || !_isTutorialRunning) return;
    // The search only looks forward. After step 1, with step 2 already stored as completed, step 3
    // opens; earlier steps are not visited again.
    const int next = NextAvailableStep(index + 1);
    if (next >= 0)
        OpenStepAt(next);
    else
        FinishTutorial();
}

void UniversalTutorial2D::FinishTutorial() {
    StopTyping();
    ReportTutorialDone();
    ResetShown();
}

// Index -1 makes OpenStep return null and the index comparisons after an event fail, so a method
// interrupted by a stop from inside its own event does not carry on.
void UniversalTutorial2D::ResetShown() {
    StopTyping();
    _isTutorialRunning = false;
    _isTyping = false;
    _isWaitingForEvent = false;
    _currentStepIndex = -1;
    _currentTextIndex = -1;
    SetTalkingFormActive(false);
    SetArrowVisible(false);
    SetActsStage(TutorialActsStage::None, false);
}

void UniversalTutorial2D::SetTalkingFormActive(bool active) {
    if (GameObject* form = talkingForm.get())
        if (form->activeSelf() != active) form->SetActive(active);
}

// --- pages and typing ---

void UniversalTutorial2D::ShowPage(int number) {
    const TutorialStep* step = OpenStep();
    if (!step) return;
    _currentTextIndex = number;
    StopTyping();
    SetTalkingFormActive(true);
    SetArrowVisible(false);
    Text* label = talkingText.get();
    if (!label) return;
    label->text = ValidPage(*step, number);
    label->maxVisibleCharacters = 0;
    // Only an empty text ends here. A text that measures 0 may belong to a label not laid out yet,
    // so it goes on to TypeText, which measures again.
    if (MeasureCharacters() <= 0 && label->text.empty()) {
        _isTyping = false;
        return;
    }
    // Set before the routine starts, because TypeText clears it on finishing. A zero id with the
    // flag still set then means that the routine did not start.
    _isTyping = true;
    _typingRoutine = StartRoutine(TypeText());
    // An inactive tutorial object cannot run the routine: show the page whole.
    if (_typingRoutine == 0 && _isTyping) {
        label->maxVisibleCharacters = MeasureCharacters();
        _isTyping = false;
    }
}

Routine UniversalTutorial2D::TypeText() {
    if (!talkingText) {
        _isTyping = false;
        co_return;
    }
    int total = 0;
    // Tries are a frame apart, and frames spent waiting for the label to become renderable do not
    // use one up.
    for (int attempt = 0; attempt < kMeasureAttempts; ++attempt) {
        while (!IsLabelRenderable()) co_await NextFrame{};
        total = MeasureCharacters();
        Text* label = talkingText.get();
        if (total > 0 || !label || label->text.empty()) break;
        if (attempt == kMeasureAttempts - 1) {
            _typingRoutine = 0;
            _isTyping = false;
            co_return;
        }
        co_await NextFrame{};
    }
    if (total <= 0) {
        _typingRoutine = 0;
        _isTyping = false;
        co_return;
    }
    // A language change measures the page again (see OnLanguageChanged): the reveal runs to the
    // length of the text the label holds now, not of the one it held when typing began.
    _typingTotal = total;
    // Reveals one more character per delay. A total of 3 shows 0, 1, 2, then 3 characters with
    // three waits between, about 0.075 seconds at a delay of 0.025.
    for (int n = 0;; ++n) {
        while (!IsLabelRenderable()) co_await NextFrame{};
        // The total may have shrunk during the wait; the clamp ends the loop at the shorter
        // length.
        n = std::min(n, _typingTotal);
        // IsLabelRenderable has just found the label, so it is used without another null test.
        talkingText->maxVisibleCharacters = n;
        if (n >= _typingTotal) break;
        co_await WaitForSeconds{characterDelay};
    }
    if (Text* label = talkingText.get()) label->maxVisibleCharacters = _typingTotal;
    // Clears the id so that a later StopTyping does not try to stop a routine that has ended.
    _typingRoutine = 0;
    _isTyping = false;
}

// Checks the label, then the canvases on its own object and on each ancestor; a single inactive
// one is enough to fail. With no canvas on the way up, an active label passes.
bool UniversalTutorial2D::IsLabelRenderable() const {
    const Text* label = talkingText.get();
    if (!label || !label->isActiveAndEnabled()) return false;
    for (const GameObject* o = &label->gameObject(); o; o = o->parent())
        if (const Canvas* canvas = o->GetComponent<Canvas>())
            if (!canvas->isActiveAndEnabled()) return false;
    return true;
}

int UniversalTutorial2D::MeasureCharacters() const {
    const Text* label = talkingText.get();
    return label ? label->ParsedCharacterCount() : 0;
}

// Can be called with no routine running, when it only clears the state. The visible character
// count stays where typing left it, so a caller that wants the whole page sets it afterwards.
void UniversalTutorial2D::StopTyping() {
    if (_typingRoutine != 0) StopRoutine(_typingRoutine);
    _typingRoutine = 0;
    _isTyping = false;
}

// --- language ---

void UniversalTutorial2D::OnLanguageChanged(GameLanguage lang) {
    // Stored before the early returns, so steps opened later use the new language even if nothing
    // is on show now.
    _currentLanguage = lang;
    const TutorialStep* step = OpenStep();
    if (!_isTutorialRunning || !step) return;
    RefreshTargetLabel();
    // A waiting step has finished its pages and closed the form, so only the target label needed
    // the new language.
    if (_isWaitingForEvent) return;
    const int count = ValidPageCount(*step);
    Text* label = talkingText.get();
    if (count == 0 || _currentTextIndex < 0 || _currentTextIndex >= count || !label) return;
    const int visible = label->maxVisibleCharacters;
    label->text = ValidPage(*step, _currentTextIndex);
    const int measured = MeasureCharacters();
    // A page still typing keeps its progress: with 20 characters visible, a new length of 12 shows
    // 12, while a length of 30 keeps 20 and typing runs on to 30. A fully shown page stays fully
    // shown.
    label->maxVisibleCharacters =
        _isTyping ? std::clamp(visible, 0, std::max(measured, 0)) : measured;
    if (_isTyping) _typingTotal = std::max(measured, 0);
}

}  // namespace farm
