// Every panel, form and overlay at the screen sizes the game is made for, from a small phone held
// upright to a large monitor: it lies inside the screen, its close button is in reach and closes
// it when tapped, Escape and the phone's back key close it, and no label on it shrinks below the
// smallest font the game draws.
#include <algorithm>
#include <cmath>
#include <sstream>

#include "tests/app/app_fixture.h"
#include "tests/app/panel_cases.h"

#include "platform/ui.h"

namespace farm::test {
namespace {

/// The smallest font size of the game's own labels (the settings captions), in canvas units.
constexpr float kSmallestFont = 20;
/// Float noise of the layout, in pixels.
constexpr float kTolerance = 0.5f;

const ScreenSize kSizes[] = {{360, 800},   {450, 975},  {562, 1000},  {720, 1600},
                             {1080, 2400}, {1280, 720}, {2400, 1080}, {2560, 1440}};

std::string Describe(const Rect& r) {
    std::ostringstream s;
    s << "[" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "]";
    return s.str();
}

class PanelFit : public StartedSessionTest {
  protected:
    /// A started session on a screen of that size.
    ScenarioSession& StartAt(ScreenSize size, bool tutorialDone = true,
                             const std::string& language = "en") {
        session_.reset();
        ScenarioOptions options =
            OptionsAt(size.width, size.height, language, tutorialDone ? "" : "-new");
        if (tutorialDone) options.prefs = Json::parse(kTutorialDone);
        session_ = std::make_unique<ScenarioSession>(options);
        std::string error;
        EXPECT_TRUE(session_->Start(error)) << error;
        return *session_;
    }
    Rect ScreenRectOf(const char* path) {
        GameObject* o = engine().Find(path);
        RectTransform* rect = o ? o->GetComponent<RectTransform>() : nullptr;
        return rect ? rect->ScreenRect() : Rect{};
    }

    /// What is drawn of `path`'s subtree lies inside the screen, and none of its labels is smaller
    /// than the floor once every scale above it applies.
    void ExpectWhole(const std::string& where, const char* path) {
        const Screen& screen = engine().Get<Screen>();
        Rect inside{-kTolerance, -kTolerance, screen.width + 2 * kTolerance,
                    screen.height + 2 * kTolerance};
        GameObject* root = engine().Find(path);
        ASSERT_TRUE(root) << where;
        std::vector<GameObject*> stack{root};
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            if (!o->activeInHierarchy()) continue;
            for (const auto& child : o->children()) stack.push_back(child.get());
            RectTransform* rect = o->GetComponent<RectTransform>();
            if (!rect || !o->GetComponent<Graphic>()) continue;
            Rect r = rect->ScreenRect();
            bool fits = r.x >= inside.x && r.y >= inside.y &&
                        r.x + r.width <= inside.x + inside.width &&
                        r.y + r.height <= inside.y + inside.height;
            EXPECT_TRUE(fits) << where << ": " << o->Path() << " covers " << Describe(r);
            if (const Text* text = o->GetComponent<Text>(); text && !text->text.empty()) {
                float scale = 1;
                for (const GameObject* up = o; up && !up->GetComponent<Canvas>(); up = up->parent())
                    scale *= up->localScale().y;
                EXPECT_GE(text->fontSize * scale, kSmallestFont - 0.01f)
                    << where << ": " << o->Path() << " \"" << text->text << "\"";
            }
        }
    }

    void CheckPanel(ScreenSize size, const PanelCase& c) {
        std::string where =
            std::to_string(size.width) + "x" + std::to_string(size.height) + " " + c.name;
        Json open = Json::parse(c.open);
        std::string why;
        ASSERT_TRUE(RunAll(open, why)) << where << ": " << why;
        ASSERT_TRUE(Active(c.panel)) << where << ": not opened";
        ExpectWhole(where, c.panel);
        const Screen& screen = engine().Get<Screen>();
        Rect close = ScreenRectOf(c.close);
        EXPECT_TRUE(close.width > 0 && close.x >= -kTolerance && close.y >= -kTolerance &&
                    close.x + close.width <= screen.width + kTolerance &&
                    close.y + close.height <= screen.height + kTolerance)
            << where << ": close button at " << Describe(close);
        // A tap at the button's centre must reach it (the step fails when something else takes it).
        StepResult tap = Run(Json{{"click", c.close}});
        EXPECT_EQ(tap.status, StepStatus::Passed) << where << ": " << tap.message;
        Run(Json{{"frames", 1}});
        EXPECT_FALSE(Active(c.panel)) << where << ": the close button left it open";

        for (const char* key : {"Escape", "AC Back"}) {
            ASSERT_TRUE(RunAll(open, why)) << where << ": " << why;
            ASSERT_TRUE(Active(c.panel)) << where << ": not opened again";
            PressKey(key);
            EXPECT_FALSE(Active(c.panel)) << where << ": " << key << " left it open";
        }
        // Closing what may stay under it (the shop under its info page, the barn under the saw).
        for (int i = 0; i < 3; ++i) PressKey("Escape");
    }
};

TEST_F(PanelFit, EveryPanelFitsAndClosesAtEverySizeInEveryLanguage) {
    for (const char* language : {"en", "es", "pt"})
        for (ScreenSize size : kSizes) {
            SCOPED_TRACE(language);
            StartAt(size, true, language);
            ExpectWhole(
                std::to_string(size.width) + "x" + std::to_string(size.height) + " settings",
                "Canvas/SettingsPanel");
            for (const PanelCase& c : kPanels) CheckPanel(size, c);
        }
}

TEST_F(PanelFit, EscapeWithNothingOpenClosesNothing) {
    StartAt({1080, 2400});
    PressKey("Escape");
    PressKey("AC Back");
    EXPECT_TRUE(session_->running());
    EXPECT_TRUE(Active("Canvas/SettingsPanel"));
    EXPECT_TRUE(Active("Canvas/TopBar"));
}

TEST_F(PanelFit, EscapeClosesOnlyTheTopPanel) {
    StartAt({1080, 2400});
    std::string why;
    ASSERT_TRUE(RunAll(Json::parse(R"([{"call": "Interactable2D.Interact", "object": "World/Barn"},
                                        {"click": "Canvas/BarnPanel/RepairButton"}])"),
                       why))
        << why;
    ASSERT_TRUE(Active("Canvas/SawPanel"));
    PressKey("Escape");
    EXPECT_FALSE(Active("Canvas/SawPanel"));
    EXPECT_TRUE(Active("Canvas/BarnPanel"));
}

TEST_F(PanelFit, TutorialFormsFitAtEverySize) {
    for (ScreenSize size : kSizes) {
        StartAt(size, false);
        std::string where = std::to_string(size.width) + "x" + std::to_string(size.height);
        ExpectWhole(where + " talking form", "Canvas/Tutorial/TalkingForm");
        // The greeting's lines, then the intro acts; each act goes on with its button or a key.
        for (int i = 0; i < 6 && !Active("Canvas/Tutorial/Act1"); ++i) {
            Run(Json{{"click", "Canvas/Tutorial/TalkingForm"}});
            Run(Json{{"seconds", 3}});
        }
        ASSERT_TRUE(Active("Canvas/Tutorial/Act1")) << where;
        ExpectWhole(where + " act 1", "Canvas/Tutorial/Act1");
        PressKey("AC Back");
        EXPECT_FALSE(Active("Canvas/Tutorial/Act1")) << where;
        ASSERT_TRUE(Active("Canvas/Tutorial/Act2")) << where;
        ExpectWhole(where + " act 2", "Canvas/Tutorial/Act2");
        StepResult tap = Run(Json{{"click", "Canvas/Tutorial/Act2/Panel/ContinueButton"}});
        EXPECT_EQ(tap.status, StepStatus::Passed) << where << ": " << tap.message;
        EXPECT_FALSE(Active("Canvas/Tutorial/Act2")) << where;
    }
}

TEST_F(PanelFit, ConsentFormFitsAndTakesTheBackKeyWithoutAnAnswer) {
    for (ScreenSize size : kSizes) {
        StartAt(size);
        std::string where = std::to_string(size.width) + "x" + std::to_string(size.height);
        session_->services().consentTestDevice = true;
        std::string error;
        ASSERT_TRUE(session_->Restart(error)) << error;
        Run(Json{{"frames", 5}});
        ASSERT_TRUE(Active("ConsentForm/Panel")) << where;
        ExpectWhole(where + " consent", "ConsentForm/Panel");
        PressKey("Escape");
        EXPECT_TRUE(Active("ConsentForm/Panel")) << where << ": the form wants an answer";
        StepResult tap = Run(Json{{"click", "ConsentForm/Panel/AcceptButton"}});
        EXPECT_EQ(tap.status, StepStatus::Passed) << where << ": " << tap.message;
        Run(Json{{"frames", 3}});
        EXPECT_FALSE(Active("ConsentForm/Panel")) << where;
    }
}

}  // namespace
}  // namespace farm::test
