// Where the tutorial's guidance lands on a phone held upright and on a landscape screen: the
// world arrow stays over the player when the camera stops at the farm's edge and its distance
// never lies over him; with a panel open the world arrow is gone, a panel arrow stands beside the
// control the step waits for, and the talking form covers neither that control nor the panel's
// close button.
#include <sstream>

#include "tests/app/app_fixture.h"

#include "platform/render.h"
#include "platform/ui.h"

namespace farm::test {
namespace {

struct ScreenSize {
    int width, height;
};
const ScreenSize kSizes[] = {{1080, 2400}, {1280, 720}};

std::string Prefs(const char* doneSteps, const char* more = "") {
    return std::string(R"({"UniversalTutorial2D.StartSetupDone": {"int": 1},
        "UniversalTutorial2D.IntroActsCompleted": {"int": 1},
        "UniversalTutorial2D.CompletedSteps": {"string": "{\"ids\":[)") +
           doneSteps + R"(]}"})" + more + "}";
}

std::string Describe(const Rect& r) {
    std::ostringstream s;
    s << "[" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "]";
    return s.str();
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

class TutorialPointerPlace : public StartedSessionTest {
  protected:
    void StartAt(ScreenSize size, const std::string& prefs, const std::string& name) {
        session_.reset();
        ScenarioOptions options;
        options.dataDir =
            dataDir() / (name + std::to_string(size.width) + "x" + std::to_string(size.height));
        options.baseDir = dir();
        options.echoLog = false;
        options.width = size.width;
        options.height = size.height;
        options.prefs = Json::parse(prefs);
        session_ = std::make_unique<ScenarioSession>(options);
        std::string error;
        ASSERT_TRUE(session_->Start(error)) << error;
    }
    void RunOk(const char* json) {
        for (const Json& step : Json::parse(json)) {
            StepResult r = Run(step);
            ASSERT_EQ(r.status, StepStatus::Passed) << step.dump() << ": " << r.message;
        }
    }
    Rect RectOf(const std::string& path) {
        GameObject* o = engine().Find(path);
        RectTransform* rect = o ? o->GetComponent<RectTransform>() : nullptr;
        EXPECT_TRUE(rect) << path;
        return rect ? rect->ScreenRect() : Rect{};
    }
    /// The player's picture on the screen, in pixels.
    Rect PlayerOnScreen() {
        GameObject* player = engine().Find("World/Player");
        Camera* camera = Camera::Main(engine());
        const SpriteRenderer* picture =
            player ? player->GetComponentInChildren<SpriteRenderer>() : nullptr;
        EXPECT_TRUE(picture && camera);
        if (!picture || !camera) return {};
        const Rect world = picture->WorldBounds();
        const Vec2 a = camera->WorldToScreenPoint({world.x, world.y, 0}).xy();
        const Vec2 b =
            camera->WorldToScreenPoint({world.x + world.width, world.y + world.height, 0}).xy();
        return {a.x, a.y, b.x - a.x, b.y - a.y};
    }
};

// Walked into the farm's bottom left corner, where the camera stops: the player is far from the
// screen's middle, and the arrow still stands right over him with its distance beside it.
TEST_F(TutorialPointerPlace, AtTheFarmsEdgeTheArrowStaysAtThePlayer) {
    for (ScreenSize size : kSizes) {
        const std::string where = std::to_string(size.width) + "x" + std::to_string(size.height);
        StartAt(size, Prefs(R"(\"StartScene\",\"WalkToPlots\",\"HarvestingWheat\")"), "edge");
        RunOk(R"([{"seconds": 3}, {"click": "Canvas/Tutorial/TalkingForm"},
                  {"key": "Left", "seconds": 4}, {"key": "Down", "seconds": 3}, {"frames": 30}])");
        ASSERT_TRUE(Active("Canvas/Tutorial/Arrow")) << where;
        const Rect player = PlayerOnScreen();
        const Vec2 centre = player.Center();
        // The camera has stopped: the player is well away from the middle of the screen.
        EXPECT_GT(std::abs(centre.x - size.width / 2.0f), size.width / 5.0f) << where;
        const Rect arrow = RectOf("Canvas/Tutorial/Arrow");
        EXPECT_LT(std::abs(arrow.Center().x - centre.x), arrow.width * 1.5f)
            << where << ": arrow " << Describe(arrow) << ", player " << Describe(player);
        // Right over his head (or under his feet where the top leaves no room), not far off.
        const bool over = arrow.y >= player.y + player.height - 2 &&
                          arrow.y <= player.y + player.height + arrow.height;
        const bool under = arrow.y + arrow.height <= player.y + 2 &&
                           arrow.y + arrow.height >= player.y - arrow.height;
        EXPECT_TRUE(over || under)
            << where << ": arrow " << Describe(arrow) << ", player " << Describe(player);
        for (const char* part : {"Canvas/Tutorial/Arrow/Distance", "Canvas/Tutorial/Arrow"})
            EXPECT_FALSE(Overlap(RectOf(part), player))
                << where << ": " << part << " " << Describe(RectOf(part)) << " covers the player "
                << Describe(player);
        if (Active("Canvas/Tutorial/Arrow/TargetLabel")) {
            EXPECT_FALSE(Overlap(RectOf("Canvas/Tutorial/Arrow/TargetLabel"), player)) << where;
        }
    }
}

struct PanelCase {
    const char* name;
    const char* doneSteps;
    const char* more;  ///< further preferences
    const char* open;  ///< steps that open the panel with the step's pages showing
    const char* panel;
    const char* control;  ///< the control the step waits for; empty for none
};

const PanelCase kCases[] = {
    {"sale at the trader", R"(\"StartScene\",\"WalkToPlots\",\"HarvestingWheat\",\"WalkToTrader\")",
     R"(, "Wheat": {"int": 5})",
     R"([{"frames": 5}, {"call": "Interactable2D.Interact", "object": "World/TraderStall"},
         {"frames": 5}])",
     "Canvas/TraderPanel", "Canvas/TraderPanel/Sell/Button"},
    {"voice after the purchase",
     R"(\"StartScene\",\"WalkToPlots\",\"HarvestingWheat\",\"WalkToTrader\",\"SellWheat\",\"PlantWheat\")",
     R"(, "Money": {"float": 200}, "Wheat": {"int": 50})",
     R"([{"seconds": 3}, {"click": "Canvas/Tutorial/TalkingForm"},
         {"call": "Interactable2D.Interact", "object": "World/Shop"},
         {"click": "Canvas/AnimalShopPanel/Select/Catalogue/Cat"}, {"frames": 5},
         {"click": "Canvas/AnimalShopPanel/Select/Card/BuyButton"}, {"frames": 5}])",
     "Canvas/VoiceRecordPanel", "Canvas/VoiceRecordPanel/RecordButton"},
    {"purchase in the shop",
     R"(\"StartScene\",\"WalkToPlots\",\"HarvestingWheat\",\"WalkToTrader\",\"SellWheat\",\"PlantWheat\")",
     R"(, "Money": {"float": 200}, "Wheat": {"int": 50})",
     R"([{"call": "Interactable2D.Interact", "object": "World/Shop"}, {"frames": 5}])",
     "Canvas/AnimalShopPanel", "Canvas/AnimalShopPanel/Select/Card/BuyButton"},
    {"tractor during the walk to the trader",
     R"(\"StartScene\",\"WalkToPlots\",\"HarvestingWheat\")", "",
     R"([{"call": "Interactable2D.Interact", "object": "World/Tractor"}, {"frames": 5}])",
     "Canvas/TractorPanel", ""},
};

TEST_F(TutorialPointerPlace, WithAPanelOpenThePointerAndTheFormKeepItsControlsFree) {
    for (ScreenSize size : kSizes)
        for (const PanelCase& c : kCases) {
            const std::string where =
                std::to_string(size.width) + "x" + std::to_string(size.height) + " " + c.name;
            StartAt(size, Prefs(c.doneSteps, c.more), c.name);
            RunOk(c.open);
            ASSERT_TRUE(Active(c.panel)) << where;
            const std::string close = std::string(c.panel) + "/CloseButton";
            // Once while the step's page shows, once while it waits.
            for (int phase = 0; phase < 2; ++phase) {
                const std::string when = where + (phase == 0 ? " (page)" : " (waiting)");
                EXPECT_FALSE(Active("Canvas/Tutorial/Arrow")) << when;
                const bool asks = *c.control != '\0';
                EXPECT_EQ(Active("Canvas/Tutorial/PanelArrow"), asks) << when;
                if (asks) {
                    const Rect control = RectOf(c.control);
                    const Rect arrow = RectOf("Canvas/Tutorial/PanelArrow");
                    EXPECT_FALSE(Overlap(arrow, control)) << when;
                    // Beside it: within an arrow's length of its edge.
                    EXPECT_TRUE(Overlap({arrow.x - arrow.width, arrow.y - arrow.height,
                                         arrow.width * 3, arrow.height * 3},
                                        control))
                        << when << ": arrow " << Describe(arrow) << ", control "
                        << Describe(control);
                }
                if (Active("Canvas/Tutorial/TalkingForm")) {
                    const Rect form = RectOf("Canvas/Tutorial/TalkingForm");
                    EXPECT_FALSE(Overlap(form, RectOf(close)))
                        << when << ": form " << Describe(form) << ", close "
                        << Describe(RectOf(close));
                    if (asks) {
                        EXPECT_FALSE(Overlap(form, RectOf(c.control)))
                            << when << ": form " << Describe(form) << ", control "
                            << Describe(RectOf(c.control));
                    }
                    // The close button and the control still take a tap.
                    Run(Json{{"seconds", 3}});
                    StepResult page = Run(Json{{"click", "Canvas/Tutorial/TalkingForm"}});
                    EXPECT_EQ(page.status, StepStatus::Passed) << when << ": " << page.message;
                    for (int i = 0; i < 3 && Active("Canvas/Tutorial/TalkingForm"); ++i) {
                        Run(Json{{"seconds", 3}});
                        Run(Json{{"click", "Canvas/Tutorial/TalkingForm"}});
                    }
                }
                Run(Json{{"frames", 2}});
            }
            // Closed, the panel gives the farm back: the form is home and the panel arrow gone.
            // (The shop's spotlight takes the first tap beside its hole.)
            if (Active("Canvas/Tutorial/Spotlight"))
                Run(Json{{"click", "Canvas/Tutorial/Spotlight"}});
            StepResult tap = Run(Json{{"click", close}});
            EXPECT_EQ(tap.status, StepStatus::Passed) << where << ": " << tap.message;
            Run(Json{{"frames", 2}});
            EXPECT_FALSE(Active("Canvas/Tutorial/PanelArrow")) << where;
            // (A form hidden by its own tap keeps its press animation's scale until it shows.)
            if (Active("Canvas/Tutorial/TalkingForm")) {
                EXPECT_EQ(engine().Find("Canvas/Tutorial/TalkingForm")->localScale(),
                          (Vec3{1, 1, 1}))
                    << where;
            }
        }
}

// Once there is a take the recorder's confirmation is what the voice step waits for.
TEST_F(TutorialPointerPlace, TheVoiceStepPointsAtTheConfirmationOnceItShows) {
    for (ScreenSize size : kSizes) {
        const std::string where = std::to_string(size.width) + "x" + std::to_string(size.height);
        StartAt(size, Prefs(kCases[1].doneSteps, kCases[1].more), "confirm");
        RunOk(kCases[1].open);
        ASSERT_TRUE(Active("Canvas/VoiceRecordPanel")) << where;
        // As a finished recording shows it.
        engine().Find("Canvas/VoiceRecordPanel/objectAgree")->SetActive(true);
        Run(Json{{"frames", 2}});
        const Rect confirm = RectOf("Canvas/VoiceRecordPanel/objectAgree/ConfirmButton");
        const Rect arrow = RectOf("Canvas/Tutorial/PanelArrow");
        ASSERT_TRUE(Active("Canvas/Tutorial/PanelArrow")) << where;
        EXPECT_FALSE(Overlap(arrow, confirm)) << where;
        EXPECT_TRUE(Overlap(
            {arrow.x - arrow.width, arrow.y - arrow.height, arrow.width * 3, arrow.height * 3},
            confirm))
            << where << ": arrow " << Describe(arrow) << ", confirm " << Describe(confirm);
        // Not over the other buttons of the row.
        for (const char* other :
             {"Canvas/VoiceRecordPanel/RecordButton", "Canvas/VoiceRecordPanel/PreviewButton"})
            EXPECT_FALSE(Overlap(arrow, RectOf(other))) << where << ": over " << other;
        if (Active("Canvas/Tutorial/TalkingForm")) {
            EXPECT_FALSE(Overlap(RectOf("Canvas/Tutorial/TalkingForm"), confirm)) << where;
        }
    }
}

}  // namespace
}  // namespace farm::test
