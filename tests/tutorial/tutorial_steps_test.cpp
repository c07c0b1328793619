// The step machine: pages typed and tapped through, completion calls, resume from the stored
// completed steps, the intro acts and the language of the pages.
#include <algorithm>
#include <optional>

#include "tutorial_fixture.h"

namespace farm::test {
namespace {

// Blank means empty or whitespace only: " " and "\t" are passed over just like "". English and
// Russian try en, es, pt; Spanish tries es, en, pt; Portuguese tries pt, en, es. For {"", "es", "
// "} in Portuguese, pt is blank, en is empty, so "es" comes back.
TEST(TutorialLocalizedText, FallsBackInTheOrderOfEachLanguage) {
    struct Case {
        Lang lang;
        Tutorial::LocalizedText text;
        std::string expected;
    };
    const Case cases[] = {
        {Lang::English, {"en", "es", "pt"}, "en"},
        {Lang::English, {" ", "es", "pt"}, "es"},
        {Lang::English, {"", "", "pt"}, "pt"},
        {Lang::Russian, {"en", "es", "pt"}, "en"},
        {Lang::Russian, {"", "es", "pt"}, "es"},
        {Lang::Spanish, {"en", "es", "pt"}, "es"},
        {Lang::Spanish, {"en", "\t", "pt"}, "en"},
        {Lang::Spanish, {"", "", "pt"}, "pt"},
        {Lang::Portuguese, {"en", "es", "pt"}, "pt"},
        {Lang::Portuguese, {"en", "es", ""}, "en"},
        {Lang::Portuguese, {"", "es", " "}, "es"},
        // The last candidate comes back even when blank.
        {Lang::Portuguese, {"", "  ", ""}, "  "},
        {Lang::English, {"", " ", ""}, ""},
    };
    // The language goes into the message as a number, so a failing row can be found without a
    // printer for the enum.
    for (const Case& c : cases)
        EXPECT_EQ(c.text.Get(c.lang), c.expected)
            << "lang " << static_cast<int>(c.lang) << " en='" << c.text.en << "'";
    // The inner parentheses keep the commas of the braced list from being taken as separators
    // between the macro's arguments.
    EXPECT_TRUE((Tutorial::LocalizedText{" ", "", "\n"}.IsEmpty()));
    EXPECT_FALSE((Tutorial::LocalizedText{"", "", "x"}.IsEmpty()));
}

class TutorialStepsTest : public TutorialTest {};

TEST_F(TutorialStepsTest, PageIsTypedThenTapsRevealAdvanceAndFinish) {
    // Launch hands the tutorial to this callback, so the steps have to be assigned before that
    // call.
    configure = [](Tutorial& t) {
        t.steps.push_back(PagesStep("Intro", {Page("Hello farmer"), Page("Second")}));
        t.steps.push_back(WaitingStep("Next"));
    };
    Launch();
    Tutorial& t = tutorial();
    ASSERT_TRUE(t.isTutorialRunning());
    EXPECT_EQ(t.currentStepIndex(), 0);
    EXPECT_TRUE(FormShown());
    EXPECT_EQ(label().text, "Hello farmer");
    EXPECT_TRUE(t.isTyping());
    // "Hello farmer" has 12 characters, so a count below 12 proves that the page did not appear
    // whole on launch.
    const int early = label().maxVisibleCharacters;
    EXPECT_LT(early, 12);
    Frames(5);
    EXPECT_GT(label().maxVisibleCharacters, early);
    // The exact count after five frames is left open; whatever is visible only has to be a prefix
    // of the page.
    EXPECT_EQ(Visible(), std::string("Hello farmer").substr(0, Visible().size()));

    t.OnTalkingFormPressed();  // reveal
    EXPECT_FALSE(t.isTyping());
    EXPECT_EQ(Visible(), "Hello farmer");
    t.OnTalkingFormPressed();  // next page
    EXPECT_EQ(t.currentTextIndex(), 1);
    EXPECT_EQ(label().text, "Second");
    TypeOut();
    EXPECT_EQ(Visible(), "Second");
    t.OnTalkingFormPressed();  // pages done: the step does not wait
    EXPECT_EQ(t.currentStepIndex(), 1);
    EXPECT_FALSE(FormShown());
    // "Next" has no pages, so it opens without the form and goes straight to waiting for its
    // completion call.
    EXPECT_TRUE(t.isWaitingForEvent());
    // Only finished steps are stored. "Next" is open at this point and must not be in the list.
    EXPECT_EQ(StoredIds(), std::vector<std::string>{"Intro"});
}

TEST_F(TutorialStepsTest, SkipToLastTextShowsTheWholeLastPage) {
    configure = [](Tutorial& t) {
        t.steps.push_back(PagesStep("A", {Page("One"), Page(""), Page("Three")}));
    };
    Launch();
    Tutorial& t = tutorial();
    // One call jumps over the remaining pages and ends the typing, so the single tap below
    // finishes the step instead of revealing text.
    t.SkipToLastText();
    EXPECT_EQ(t.currentTextIndex(), 1);  // the blank page does not count
    EXPECT_EQ(Visible(), "Three");
    EXPECT_FALSE(t.isTyping());
    t.OnTalkingFormPressed();
    EXPECT_FALSE(t.isTutorialRunning());
}

// Whether a page counts is decided after the language fallback, not by its English text alone. A
// step left with no countable page opens no form but still waits for its event.
TEST_F(TutorialStepsTest, StepWithOnlyBlankPagesSkipsTheForm) {
    configure = [](Tutorial& t) {
        Step step = WaitingStep("Blank");
        step.texts = {Page(" "), Page("", "solo español")};
        t.steps.push_back(step);
    };
    // Set before Launch so that the first page is already chosen in this language.
    language = Lang::Portuguese;
    Launch();
    // Portuguese falls back to English (blank), then Spanish: one valid page.
    EXPECT_TRUE(FormShown());
    EXPECT_EQ(label().text, "solo español");
    language = Lang::English;
    // This replaces the earlier callback, so the second launch has a single step whose page is
    // blank in all three languages.
    configure = [](Tutorial& t) {
        Step step = WaitingStep("Blank");
        step.texts = {Page(" ", " ", " ")};
        t.steps.push_back(step);
    };
    Launch();
    EXPECT_FALSE(FormShown());
    EXPECT_TRUE(tutorial().isWaitingForEvent());
}

// Completion by id compares against the open step only. A call for any other id does nothing, and
// a matching call ends the step even if its page is still being typed.
TEST_F(TutorialStepsTest, CompleteStepByIdActsOnlyOnTheOpenStepEvenWhileTyping) {
    configure = [](Tutorial& t) {
        t.steps.push_back(PagesStep("First", {Page("A long page being typed")}));
        t.steps.push_back(WaitingStep("Second"));
    };
    Launch();
    Tutorial& t = tutorial();
    ASSERT_TRUE(t.isTyping());
    // This early call is not remembered either: once "First" is done, "Second" opens and stays
    // open until its own completion.
    t.CompleteStepById("Second");
    t.CompleteStepById("first");  // ordinal: case matters
    EXPECT_EQ(t.currentStepIndex(), 0);
    EXPECT_TRUE(t.IsCurrentStepId("First"));
    // Completing mid-page must also stop the typing and close the form, otherwise the old page
    // would stay on top of a step that has none.
    t.CompleteStepById("First");
    EXPECT_EQ(t.currentStepIndex(), 1);
    EXPECT_FALSE(t.isTyping());
    EXPECT_FALSE(FormShown());
    EXPECT_TRUE(t.IsCurrentStepId("Second"));
    EXPECT_FALSE(t.IsCurrentStepId(" "));
    t.CompleteCurrentStep();
    EXPECT_FALSE(t.isTutorialRunning());
    // With no step open the index is -1, and even the id of the step that ran last no longer
    // matches.
    EXPECT_EQ(t.currentStepIndex(), -1);
    EXPECT_FALSE(t.IsCurrentStepId("Second"));
}

TEST_F(TutorialStepsTest, TapsAreIgnoredWhileWaiting) {
    configure = [](Tutorial& t) {
        Step step = WaitingStep("Wait");
        step.texts = {Page("Go")};
        t.steps.push_back(step);
    };
    Launch();
    Tutorial& t = tutorial();
    // The first tap reveals "Go", the second closes the last page and leaves the step waiting.
    t.OnTalkingFormPressed();
    t.OnTalkingFormPressed();
    ASSERT_TRUE(t.isWaitingForEvent());
    // From here neither a tap nor a skip may finish the step or bring the form back; that takes a
    // completion call.
    t.OnTalkingFormPressed();
    t.SkipToLastText();
    EXPECT_TRUE(t.isWaitingForEvent());
    EXPECT_EQ(t.currentStepIndex(), 0);
    EXPECT_FALSE(FormShown());
}

class TutorialResumeTest : public TutorialTest {
  protected:
    // Three steps without pages, so a launch goes directly to waiting and the step index alone
    // tells where it resumed. A test can still assign its own callback before it launches.
    void SetUp() override {
        configure = [](Tutorial& t) {
            for (const char* id : {"A", "B", "C"}) t.steps.push_back(WaitingStep(id));
        };
    }
};

// The resume point is the first step whose id is missing from the stored list, whatever the order
// of that list. ["B","A"] resumes at 2, while ["C"] resumes at 0 because "A" is still open. A
// missing key, an empty value or an object without "ids" counts as no progress and stays silent;
// broken JSON or a bare array also starts at 0 but logs a warning.
TEST_F(TutorialResumeTest, ResumesAtTheFirstStepNotCompleted) {
    struct Case {
        std::optional<std::string> stored;
        int expectedStep;  // -1: finished at once
        int expectedWarnings;
    };
    // Blank ids inside the stored list are passed over: [" ","A"] still resumes at 1.
    const Case cases[] = {
        {std::nullopt, 0, 0},
        {"", 0, 0},
        {R"({"ids":["A"]})", 1, 0},
        {R"({"ids":["B","A"]})", 2, 0},
        {R"({"ids":["C"]})", 0, 0},
        {R"({"ids":["A","B","C"]})", -1, 0},
        {R"({"ids":[" ","A"]})", 1, 0},
        {R"({"other":1})", 0, 0},
        {"not json{", 0, 1},
        {R"(["A"])", 0, 1},
    };
    for (const Case& c : cases) {
        Start();
        // An absent key and a key holding an empty string are separate cases, so the first one
        // deletes the key instead of writing "".
        if (c.stored)
            prefs().SetString("UniversalTutorial2D.CompletedSteps", *c.stored);
        else
            prefs().DeleteKey("UniversalTutorial2D.CompletedSteps");
        // The stored value has to be in place before Launch, since that is when the tutorial picks
        // its first step.
        prefs().Flush();
        Launch();
        EXPECT_EQ(tutorial().currentStepIndex(), c.expectedStep) << c.stored.value_or("(none)");
        EXPECT_EQ(tutorial().isTutorialRunning(), c.expectedStep >= 0);
        // The count covers the current round only: both malformed rows expect 1, which a running
        // total would break on the second of them.
        EXPECT_EQ(Warnings("completed steps"), c.expectedWarnings) << c.stored.value_or("(none)");
    }
}

// When every id is already stored, the launch reports start and completion back to back and opens
// no step, so no step events lie between them. The sink holds the lines of the second launch only.
TEST_F(TutorialResumeTest, FinishedTutorialReportsStartAndDoneAndShowsNothing) {
    Launch();
    // One call for each of the three steps set up by the fixture.
    for (int i = 0; i < 3; ++i) tutorial().CompleteCurrentStep();
    EXPECT_EQ(StoredIds(), (std::vector<std::string>{"A", "B", "C"}));
    Launch();
    EXPECT_FALSE(tutorial().isTutorialRunning());
    EXPECT_FALSE(FormShown());
    EXPECT_FALSE(ArrowShown());
    EXPECT_EQ(sink->lines, (std::vector<std::string>{"started", "tutorial_start 1", "completed",
                                                     "tutorial_done 999"}));
}

// With saving off the stored list is neither used nor changed. The stored "A" would otherwise make
// this launch resume at step 1, as in the table above.
TEST_F(TutorialResumeTest, WithoutSavingEveryLaunchStartsAtTheFirstStep) {
    configure = [](Tutorial& t) {
        t.saveCompletedSteps = false;
        for (const char* id : {"A", "B"}) t.steps.push_back(WaitingStep(id));
    };
    prefs().SetString("UniversalTutorial2D.CompletedSteps", R"({"ids":["A"]})");
    prefs().Flush();
    Launch();
    EXPECT_EQ(tutorial().currentStepIndex(), 0);
    tutorial().CompleteCurrentStep();
    EXPECT_EQ(prefs().GetString("UniversalTutorial2D.CompletedSteps"), R"({"ids":["A"]})");
    Launch();
    EXPECT_EQ(tutorial().currentStepIndex(), 0);
}

// A restart picks its step from the stored progress again, so it lands on "B" rather than "A". A
// reset only removes the stored keys; its effect shows at the next restart, which then begins at
// step 0.
TEST_F(TutorialResumeTest, RestartKeepsProgressAndResetsClearIt) {
    Launch();
    tutorial().CompleteCurrentStep();
    tutorial().RestartTutorial();
    EXPECT_EQ(tutorial().currentStepIndex(), 1);
    tutorial().ResetAllTutorialProgress();
    EXPECT_EQ(tutorial().currentStepIndex(), 1);  // the running tutorial is left alone
    EXPECT_FALSE(prefs().HasKey("UniversalTutorial2D.CompletedSteps"));
    EXPECT_FALSE(prefs().HasKey("UniversalTutorial2D.StartSetupDone"));
    tutorial().RestartTutorial();
    EXPECT_EQ(tutorial().currentStepIndex(), 0);
}

// A repeated id counts as done as soon as its first use is completed, and a blank id can never be
// stored as done. With ids A, "", A, B the open index goes 0, 1, 3 and then the tutorial ends.
TEST_F(TutorialStepsTest, RepeatedAndBlankIdsWarnOnceAndNeverStick) {
    configure = [](Tutorial& t) {
        for (const char* id : {"A", "", "A", "B"}) t.steps.push_back(WaitingStep(id));
    };
    Launch();
    EXPECT_EQ(Warnings("repeat"), 1);
    EXPECT_EQ(Warnings("without an id"), 1);
    Tutorial& t = tutorial();
    t.CompleteCurrentStep();
    EXPECT_EQ(t.currentStepIndex(), 1);
    t.CompleteCurrentStep();  // the blank id is not stored; the repeated "A" is skipped
    EXPECT_EQ(t.currentStepIndex(), 3);
    t.CompleteCurrentStep();
    EXPECT_FALSE(t.isTutorialRunning());
    EXPECT_EQ(StoredIds(), (std::vector<std::string>{"A", "B"}));
    // "A" and "B" are stored, so the first step not known to be done is the blank one at index 1.
    Launch();  // the blank step runs again
    EXPECT_EQ(tutorial().currentStepIndex(), 1);
}

// Switching language in the middle of a page swaps the text but keeps the number of characters
// shown, so the typing goes on from the same place. The English page has 20 characters and the
// Portuguese one 27, so a length measured once at the start would cut off the last 7.
TEST_F(TutorialStepsTest, LanguageChangeWhileTypingKeepsTheTypedCount) {
    configure = [](Tutorial& t) {
        Step step = WaitingStep("Lang");
        step.texts = {Page("Good morning, farmer", "Buenos días", "Bom dia, fazendeiro e amigo")};
        t.steps.push_back(step);
    };
    Launch();
    Frames(3);
    Tutorial& t = tutorial();
    ASSERT_TRUE(t.isTyping());
    const int typed = label().maxVisibleCharacters;
    // A count of zero would also survive a restart of the typing, so the check below needs some
    // characters typed first.
    ASSERT_GT(typed, 0);
    ChangeLanguage(Lang::Portuguese);
    EXPECT_EQ(label().text, "Bom dia, fazendeiro e amigo");
    EXPECT_EQ(label().maxVisibleCharacters, typed);
    EXPECT_TRUE(t.isTyping());
    TypeOut();
    // Measured again in Portuguese: the longer page is typed whole, not cut at the English length.
    EXPECT_FALSE(t.isTyping());
    EXPECT_EQ(label().maxVisibleCharacters, 27);
    // The page is fully shown by now, so the change must show the new text whole as well, without
    // typing it again. The expected count comes from the label because "í" takes more than one
    // byte in UTF-8.
    ChangeLanguage(Lang::Spanish);
    EXPECT_EQ(label().text, "Buenos días");
    EXPECT_EQ(label().maxVisibleCharacters, label().ParsedCharacterCount());
}

TEST_F(TutorialStepsTest, LanguageChangeClampsTheTypedCountToAShorterPage) {
    configure = [](Tutorial& t) {
        Step step = WaitingStep("Lang");
        step.texts = {Page("A rather long English page", "Corto")};
        // The short delay gets the count past 5 within ten frames while the 26-character English
        // page is still being typed.
        t.characterDelay = 0.001f;
        t.steps.push_back(step);
    };
    Launch();
    Frames(10);
    ASSERT_TRUE(tutorial().isTyping());
    ASSERT_GT(label().maxVisibleCharacters, 5);
    ChangeLanguage(Lang::Spanish);
    // "Corto" has 5 characters, so a larger count carried over from English is cut down to 5.
    EXPECT_EQ(label().maxVisibleCharacters, 5);
    // The routine ends at the shorter page's length and the next tap goes on.
    TypeOut();
    EXPECT_FALSE(tutorial().isTyping());
    EXPECT_EQ(label().maxVisibleCharacters, 5);
}

class TutorialActsTest : public TutorialTest {
  protected:
    // The acts are extra scene objects, asked for through withActs before the launch. The intro
    // step has one page and does not wait, so after its pages only the acts hold it open.
    void SetUp() override {
        withActs = true;
        configure = [](Tutorial& t) {
            t.steps.push_back(PagesStep("StartScene", {Page("Welcome")}));
            t.steps.push_back(WaitingStep("HarvestingWheat"));
        };
    }
    // Looks the act up by its path under the canvas, so it needs a launched scene that was built
    // with the acts.
    bool Act(int n) { return engine().Find("Canvas/Act" + std::to_string(n))->activeSelf(); }
};

// The acts run between the last page of the intro step and its completion. Step 0 stays open
// through both acts, and closing the second one stores the flag and completes the step without a
// further call.
TEST_F(TutorialActsTest, ActsOpenOnceAfterTheIntroStepsPages) {
    Launch();
    Tutorial& t = tutorial();
    EXPECT_FALSE(Act(1));
    t.OnTalkingFormPressed();
    t.OnTalkingFormPressed();
    EXPECT_EQ(t.tutorialActsStage(), Tutorial::TutorialActsStage::Act1);
    EXPECT_TRUE(Act(1));
    EXPECT_TRUE(t.isWaitingForEvent());
    t.OnTalkingFormPressed();  // ignored while the acts show
    EXPECT_EQ(t.currentStepIndex(), 0);
    t.AdvanceTutorialActs();
    EXPECT_FALSE(Act(1));
    EXPECT_TRUE(Act(2));
    t.AdvanceTutorialActs();
    EXPECT_FALSE(Act(2));
    EXPECT_TRUE(t.introActsCompleted());
    EXPECT_EQ(prefs().GetInt("UniversalTutorial2D.IntroActsCompleted"), 1);
    EXPECT_EQ(t.currentStepIndex(), 1);  // the intro step did not wait
    t.AdvanceTutorialActs();             // from None: nothing
    t.ShowTutorialActs();                // completed: nothing
    EXPECT_EQ(t.tutorialActsStage(), Tutorial::TutorialActsStage::None);

    // A later launch that replays the intro step does not show them again.
    prefs().DeleteKey("UniversalTutorial2D.CompletedSteps");
    Launch();
    tutorial().OnTalkingFormPressed();
    tutorial().OnTalkingFormPressed();
    EXPECT_EQ(tutorial().tutorialActsStage(), Tutorial::TutorialActsStage::None);
    EXPECT_EQ(tutorial().currentStepIndex(), 1);
}

// The whole event log is compared, order included. The number after a step event is a base plus
// the step's index: 100 for start, 1000 for texts, 2000 for done. The blank step sends nothing but
// still takes index 2, so "SellWheat" reports 103, 1003 and 2003.
TEST_F(TutorialActsTest, AnalyticsFollowTheStepsActsAndStages) {
    configure = [](Tutorial& t) {
        t.steps.push_back(PagesStep("StartScene", {Page("Welcome")}));
        t.steps.push_back(WaitingStep("HarvestingWheat"));
        t.steps.push_back(WaitingStep(""));
        t.steps.push_back(WaitingStep("SellWheat"));
    };
    Launch();
    Tutorial& t = tutorial();
    // Two taps finish the page, two advances close the acts, and three completions end the waiting
    // steps, the blank one among them.
    t.OnTalkingFormPressed();
    t.OnTalkingFormPressed();
    t.AdvanceTutorialActs();
    t.AdvanceTutorialActs();
    t.CompleteCurrentStep();
    t.CompleteCurrentStep();
    t.CompleteCurrentStep();
    // A step without pages still reports its texts as finished, right after its start. For the
    // intro step, done comes only after the acts.
    const std::vector<std::string> expected = {"started",
                                               "tutorial_start 1",
                                               "step_StartScene_start 100",
                                               "stage 1",
                                               "stage_1_reached 10",
                                               "step_StartScene_texts 1000",
                                               "intro_act_1 40",
                                               "intro_act_2 41",
                                               "intro_acts_done 42",
                                               "step_StartScene_done 2000",
                                               "step_HarvestingWheat_start 101",
                                               "stage 2",
                                               "stage_2_reached 20",
                                               "step_HarvestingWheat_texts 1001",
                                               "step_HarvestingWheat_done 2001",
                                               "step_SellWheat_start 103",
                                               "stage 3",
                                               "stage_3_reached 30",
                                               "step_SellWheat_texts 1003",
                                               "step_SellWheat_done 2003",
                                               "completed",
                                               "tutorial_done 999"};
    EXPECT_EQ(sink->lines, expected);
}

// The index added to each base stops at 799: step 798 reports 898, and steps 799 and 801 both
// report 899. That keeps start numbers below 999, the number of the final event, and keeps texts
// from running into the 2000s used for done.
TEST_F(TutorialStepsTest, StepOrdersAreClampedFrom799On) {
    configure = [](Tutorial& t) {
        t.saveCompletedSteps = false;  // no store flush per step
        for (int i = 0; i < 802; ++i) t.steps.push_back(WaitingStep("s" + std::to_string(i)));
    };
    Launch();
    while (tutorial().isTutorialRunning()) tutorial().CompleteCurrentStep();
    struct Case {
        int index;
        int start, texts, done;
    };
    const Case cases[] = {{0, 100, 1000, 2000},
                          {5, 105, 1005, 2005},
                          {798, 898, 1798, 2798},
                          {799, 899, 1799, 2799},
                          {801, 899, 1799, 2799}};
    // Matches a complete log line, number included, so "step_s5_start 105" cannot be satisfied by
    // the line of another step.
    auto has = [this](const std::string& line) {
        return std::find(sink->lines.begin(), sink->lines.end(), line) != sink->lines.end();
    };
    for (const Case& c : cases) {
        const std::string step = "step_s" + std::to_string(c.index);
        EXPECT_TRUE(has(step + "_start " + std::to_string(c.start))) << c.index;
        EXPECT_TRUE(has(step + "_texts " + std::to_string(c.texts))) << c.index;
        EXPECT_TRUE(has(step + "_done " + std::to_string(c.done))) << c.index;
    }
}

}  // namespace
}  // namespace farm::test
