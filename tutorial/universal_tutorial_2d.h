#pragma once
// The step tutorial of the first minutes: ordered steps, each with typed pages in a talking form,
// an optional target the arrow points at, and a way to complete (a call from the scene, or the
// player walking near the target). Completed step ids are stored so that a launch resumes where
// the last one stopped; the first launch also grants the start money and ready wheat plots by
// writing the wallet's and the plots' records before they read them.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/game_settings_ui.h"
#include "platform/event.h"
#include "platform/game_object.h"
#include "platform/handle.h"
#include "platform/json.h"
#include "platform/ui.h"

namespace farm {

class WheatPlotsSystem;
class TutorialProgressSink;
class LiteAnalyticsProgress;

class UniversalTutorial2D : public Component {
  public:
    static constexpr const char* kTypeName = "UniversalTutorial2D";
    /// Its operations for scripts and its values for the scene dump.
    static void Declare(Declaration<UniversalTutorial2D>& d);
    /// The start setup writes the wallet's and the plots' records before they read them.
    static constexpr int kExecutionOrder = -100;

    using GameLanguage = GameSettingsUI::GameLanguage;

    enum class TutorialActsStage { None = 0, Act1 = 1, Act2 = 2 };
    enum class DistanceCalculationMode { XY = 0, XOnly = 1, YOnly = 2 };

    static constexpr const char* MoneyKey = "Money";

    /// One text in the three languages the tutorial is written in.
    struct LocalizedText {
        std::string en, es, pt;
        /// The language's text, else the other two in a fixed order; may be blank.
        const std::string& Get(GameLanguage lang) const;
        bool IsEmpty() const;
    };

    struct TutorialStep {
        std::string stepId;
        std::vector<LocalizedText> texts;
        Ref<GameObject> target;
        float hidePointerDistance = 5;
        LocalizedText targetLabel;
        bool autoCompleteWhenNear = false;
        bool waitForExternalEvent = true;
        Event<> onStepStarted;
        Event<> onTextsFinished;
        Event<> onStepCompleted;
    };

    /// The stored completed step ids.
    struct CompletedStepsData {
        std::vector<std::string> ids;
    };
    /// The plots' record as the start setup rewrites it: states and finish ticks only.
    struct WheatPlotsSaveProxy {
        std::vector<int> states;
        std::vector<int64_t> finishUtcTicks;
    };

    // --- settings ---
    Ref<GameObject> talkingForm;
    Ref<Text> talkingText;
    bool applyStartSetupOnce = true;
    std::string startSetupSaveKey = "UniversalTutorial2D.StartSetupDone";
    float startMoneyAmount = 10;
    Ref<WheatPlotsSystem> wheatPlotsSystem;
    std::vector<int> startReadyPlotIndices{0, 1, 2};
    std::string fallbackWheatPlotsSaveKey = "WheatPlots_Save";
    Ref<GameObject> tutorialAct1;
    Ref<GameObject> tutorialAct2;
    bool showIntroActsAfterTextsFinished = true;
    std::string introActsStepId = "StartScene";
    bool saveTutorialActsProgress = true;
    std::string introActsCompletedSaveKey = "UniversalTutorial2D.IntroActsCompleted";
    bool saveCompletedSteps = true;
    std::string completedStepsSaveKey = "UniversalTutorial2D.CompletedSteps";
    bool playOnStart = true;
    float characterDelay = 0.025f;
    std::vector<TutorialStep> steps;
    bool trackAnalytics = true;
    bool logPerStepStart = true;
    bool logPerStepTextsFinished = true;
    bool logPerStepCompleted = true;
    bool logIntroActsAnalytics = true;
    std::string analyticsStage1StepId = "StartScene";
    std::string analyticsStage2StepId = "HarvestingWheat";
    std::string analyticsStage3StepId = "SellWheat";

    // --- pointer settings ---
    Ref<GameObject> arrowContainer;
    Ref<Image> arrowImage;
    Ref<Text> distanceText;
    Ref<Text> targetLabelText;
    float distanceMultiplier = 1;
    int maxDisplayedDistance = 999;
    DistanceCalculationMode distanceCalculationMode = DistanceCalculationMode::XY;
    Ref<GameObject> player;

    UniversalTutorial2D();
    ~UniversalTutorial2D() override;

    // --- hooks ---
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    // --- operations ---
    void StartTutorial();
    void RestartTutorial();
    void OnTalkingFormPressed();
    void SkipToLastText();
    void CompleteCurrentStep();
    void CompleteStepById(std::string stepId);
    bool IsCurrentStepId(std::string stepId) const;
    /// While held back (a panel covers the farm) the arrow stays hidden whatever the step; it
    /// shows again at the next arrow update after the release.
    void HoldArrowBack(bool held);
    void AdvanceTutorialActs();
    void ShowTutorialActs();
    void HideTutorialActs();
    void ResetCompletedSteps();
    void ResetStartSetupProgress();
    void ResetTutorialActsProgress();
    void ResetAllTutorialProgress();

    // --- state, for the scene and tests ---
    int currentStepIndex() const { return _currentStepIndex; }
    int currentTextIndex() const { return _currentTextIndex; }
    bool isTutorialRunning() const { return _isTutorialRunning; }
    bool isTyping() const { return _isTyping; }
    bool isWaitingForEvent() const { return _isWaitingForEvent; }
    bool arrowHeldBack() const { return _arrowHeldBack; }
    bool introActsCompleted() const { return _introActsCompleted; }
    TutorialActsStage tutorialActsStage() const { return _tutorialActsStage; }
    GameLanguage currentLanguage() const { return _currentLanguage; }
    const std::set<std::string>& completedStepIds() const { return _completedStepIds; }
    /// The open step's id, or "" when none is open.
    std::string CurrentStepId() const;
    /// World distance from `p` to the open step's target point by the distance mode (0 without).
    float DistanceToTarget(Vec2 p) const;
    /// The open step's target point seen from `p`: the closest point of its collider, else its
    /// position. False without an open step with a target.
    bool TargetPoint(Vec2 p, Vec2& out) const;

  private:
    TutorialStep* OpenStep();
    const TutorialStep* OpenStep() const;
    bool IsStepCompleted(const TutorialStep& step) const;
    int NextAvailableStep(int from) const;
    void OpenStepAt(int index);
    int ValidPageCount(const TutorialStep& step) const;
    std::string ValidPage(const TutorialStep& step, int number) const;
    void ShowPage(int number);
    Routine TypeText();
    bool IsLabelRenderable() const;
    int MeasureCharacters() const;
    void StopTyping();
    void FinishPages();
    void CompleteOpenStep();
    void FinishTutorial();
    void ResetShown();
    void SetTalkingFormActive(bool active);
    bool StepWaits(const TutorialStep& step) const;

    // persistence and start setup
    void ApplyStartSetupIfNeeded();
    void GrantReadyPlots();
    void LoadCompletedSteps();
    void MarkCompleted(const TutorialStep& step);
    void LoadActsFlag();
    void SaveActsFlag();

    // intro acts
    bool IntroActsOpenFor(const TutorialStep& step) const;
    void SetActsStage(TutorialActsStage stage, bool report);
    void CompleteActs();

    // pointer
    void UpdateArrow();
    void SetArrowVisible(bool visible);
    void RefreshTargetLabel();
    void TestProximityCompletion();

    // analytics
    /// A sink in the engine registry (tests) replaces the analytics facade.
    TutorialProgressSink* Analytics();
    void ReportTutorialStart();
    void ReportTutorialDone();
    void ReportStepStart(const TutorialStep& step);
    void ReportTextsFinished(const TutorialStep& step);
    void ReportStepCompleted(const TutorialStep& step);
    void ReportAct(const char* checkpoint, int order);

    void OnLanguageChanged(GameLanguage lang);
    void WarnAboutStepIds();
    /// A step that waits only for the player to come near, with no target or player to measure,
    /// would never end: it completes with one warning instead.
    bool CompleteIfProximityCannotEnd(const TutorialStep& step);

    int _currentStepIndex = -1;
    int _currentTextIndex = -1;
    bool _isTutorialRunning = false;
    bool _isTyping = false;
    bool _isWaitingForEvent = false;
    bool _arrowHeldBack = false;
    bool _introActsCompleted = false;
    RoutineId _typingRoutine = 0;
    int _typingTotal = 0;  ///< characters the running routine types up to
    GameLanguage _currentLanguage = GameLanguage::English;
    TutorialActsStage _tutorialActsStage = TutorialActsStage::None;
    std::set<std::string> _completedStepIds;
    Subscription _languageSubscription;
    std::string _distanceBuffer;
    std::unique_ptr<LiteAnalyticsProgress> _analytics;
};

Json ToJson(const UniversalTutorial2D::CompletedStepsData& data);
void FromJson(const Json& json, UniversalTutorial2D::CompletedStepsData& data);
Json ToJson(const UniversalTutorial2D::WheatPlotsSaveProxy& data);
void FromJson(const Json& json, UniversalTutorial2D::WheatPlotsSaveProxy& data);

}  // namespace farm
