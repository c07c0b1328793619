// Every label of every panel, form and overlay, measured with the fonts the window draws with, in
// each language the player can choose, on a desktop window and a phone held upright: its text
// lies inside its own box, inside a button it keeps a margin from the button's edges, and it does
// not run into an icon laid out beside it.
#include <algorithm>
#include <sstream>

#include "tests/app/app_fixture.h"
#include "tests/app/panel_cases.h"

#include "app/scenario_display.h"
#include "backends/sdl/sdl_text_measurer.h"
#include "platform/text_metrics.h"
#include "platform/ui.h"

namespace farm::test {
namespace {

/// Float noise of the layout and whole-pixel glyphs, in pixels.
constexpr float kTolerance = 1;
/// Room a button keeps between its text and its left and right edges, as a share of the text's
/// font size.
constexpr float kButtonMargin = 0.3f;

const ScreenSize kSizes[] = {{1280, 720}, {1080, 2400}};

/// No drawing: each run measures its labels with the real fonts, as a window's run does.
class MeasuringDisplay final : public ScenarioDisplay {
  public:
    void Attach(Engine& engine) override {
        engine.Get<TextMetrics>().measurer =
            std::make_shared<SdlTextMeasurer>(FontFiles{}, engine.log());
    }
    void Detach() override {}
    bool Screenshot(Engine&, const std::filesystem::path&, std::string& error) override {
        error = "this display does not draw";
        return false;
    }
};

std::string Describe(const Rect& r) {
    std::ostringstream s;
    s << "[" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "]";
    return s.str();
}

bool Overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}
bool Contains(const Rect& outer, const Rect& inner) {
    return inner.x >= outer.x - kTolerance && inner.y >= outer.y - kTolerance &&
           inner.x + inner.width <= outer.x + outer.width + kTolerance &&
           inner.y + inner.height <= outer.y + outer.height + kTolerance;
}

class TextFit : public StartedSessionTest {
  protected:
    /// `owned`: the first animal is bought already, so the shop offers to record it again.
    ScenarioSession& StartAt(ScreenSize size, const std::string& language, bool tutorialDone,
                             bool owned = false) {
        session_.reset();
        ScenarioOptions options =
            OptionsAt(size.width, size.height, language, tutorialDone ? "" : "-new");
        options.display = std::make_shared<MeasuringDisplay>();
        if (tutorialDone) options.prefs = Json::parse(kTutorialDone);
        if (owned) options.prefs["AnimalPurchaseSystem.Unlocked.0"] = Json{{"int", 1}};
        session_ = std::make_unique<ScenarioSession>(options);
        std::string error;
        EXPECT_TRUE(session_->Start(error)) << error;
        return *session_;
    }

    /// Where the label's text is drawn on the screen, as the renderer places it (one line is as
    /// tall as the font's line skip); empty when nothing shows.
    Rect DrawnText(const Text& text, int& lines, float& fontPixels) {
        const RectTransform* rt = text.gameObject().GetComponent<RectTransform>();
        if (!rt) return {};
        const Rect local = rt->rect();
        const Rect screen = rt->ScreenRect();
        if (!(local.width > 0) || !(screen.width > 0)) return {};
        TextMeasureRequest request;
        request.text = text.text;
        request.fontSize = text.fontSize;
        request.bold = text.bold;
        request.scale = screen.width / local.width;
        request.wrapWidth = text.wrap ? local.width : 0;
        TextExtent extent = engine().Get<TextMetrics>().Measure(request);
        if (extent.lines == 0) return {};
        lines = extent.lines;
        fontPixels = text.fontSize * request.scale;
        const float w = extent.width * request.scale, h = extent.height * request.scale;
        float x = screen.x + (screen.width - w) / 2;
        if (text.alignment == Text::Align::Left) x = screen.x;
        if (text.alignment == Text::Align::Right) x = screen.x + screen.width - w;
        return {x, screen.y + (screen.height - h) / 2, w, h};
    }

    static const Button* ButtonAround(const GameObject& o) {
        const GameObject* up = &o;
        for (int i = 0; i < 3 && up; ++i, up = up->parent())
            if (const Button* b = up->GetComponent<Button>()) return b;
        return nullptr;
    }

    /// Pictures laid out beside the label: its siblings and children, but not one the label is
    /// put on (a frame, a badge's picture), which holds the centre of the label's box.
    void ExpectClearOfIcons(const std::string& where, const GameObject& label, const Rect& box,
                            const Rect& drawn) {
        std::vector<const GameObject*> near;
        if (label.parent())
            for (const auto& sibling : label.parent()->children())
                if (sibling.get() != &label) near.push_back(sibling.get());
        for (const auto& child : label.children()) near.push_back(child.get());
        for (const GameObject* o : near) {
            if (!o->activeInHierarchy()) continue;
            const Image* icon = o->GetComponent<Image>();
            const RectTransform* rt = o->GetComponent<RectTransform>();
            if (!icon || !rt || icon->color.a <= 0) continue;
            const Rect r = rt->ScreenRect();
            const float cx = box.x + box.width / 2, cy = box.y + box.height / 2;
            if (r.width <= 0 || r.height <= 0 ||
                (cx >= r.x && cx <= r.x + r.width && cy >= r.y && cy <= r.y + r.height))
                continue;
            Rect shrunk{r.x + kTolerance, r.y + kTolerance, r.width - 2 * kTolerance,
                        r.height - 2 * kTolerance};
            EXPECT_FALSE(Overlaps(shrunk, drawn))
                << where << ": \"" << label.GetComponent<Text>()->text << "\" of " << label.Path()
                << " drawn at " << Describe(drawn) << " runs into " << o->Path() << " at "
                << Describe(r);
        }
    }

    /// Every shown label under `path`.
    void ExpectTextsFit(const std::string& where, const char* path) {
        GameObject* root = engine().Find(path);
        ASSERT_TRUE(root) << where << ": no " << path;
        std::vector<GameObject*> stack{root};
        int measured = 0;
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            if (!o->activeInHierarchy()) continue;
            for (const auto& child : o->children()) stack.push_back(child.get());
            const Text* text = o->GetComponent<Text>();
            if (!text || text->text.empty() || text->color.a <= 0) continue;
            int lines = 0;
            float fontPixels = 0;
            const Rect drawn = DrawnText(*text, lines, fontPixels);
            if (drawn.width <= 0) continue;
            ++measured;
            const Rect box = o->GetComponent<RectTransform>()->ScreenRect();
            const std::string what = where + ": \"" + text->text + "\" of " + o->Path();
            // A line's skip holds room above and below the letters: one line fits by its font
            // size, wrapped lines by their height.
            const float tall = lines > 1 ? drawn.height : fontPixels;
            EXPECT_TRUE(drawn.width <= box.width + kTolerance && tall <= box.height + kTolerance)
                << what << " needs " << Describe(drawn) << " (" << lines << " lines of "
                << text->fontSize << " units, " << fontPixels << " px), its box is "
                << Describe(box);
            const Button* button = ButtonAround(*o);
            const Rect b =
                button ? button->gameObject().GetComponent<RectTransform>()->ScreenRect() : Rect{};
            // A button's caption lies over its centre; captions above or below an icon button and
            // badges at its corner are not in it.
            const bool inButton =
                button && b.x + b.width / 2 >= box.x && b.x + b.width / 2 <= box.x + box.width &&
                b.y + b.height / 2 >= box.y && b.y + b.height / 2 <= box.y + box.height;
            if (inButton) {
                const float margin = kButtonMargin * fontPixels;
                const Rect inside{b.x + margin, b.y, b.width - 2 * margin, b.height};
                const Rect letters{drawn.x, drawn.y + (drawn.height - tall) / 2, drawn.width, tall};
                EXPECT_TRUE(Contains(inside, letters))
                    << what << " drawn at " << Describe(drawn) << " comes within " << margin
                    << " px of the edges of " << button->gameObject().Path() << " at "
                    << Describe(b);
            }
            ExpectClearOfIcons(where, *o, box, drawn);
        }
        EXPECT_GT(measured, 0) << where << ": no label measured under " << path;
    }
};

TEST_F(TextFit, EveryPanelsLabelsFitInEveryLanguage) {
    for (const char* language : {"en", "es", "pt"})
        for (ScreenSize size : kSizes) {
            const std::string at = std::string(language) + " " + std::to_string(size.width) + "x" +
                                   std::to_string(size.height);
            StartAt(size, language, true);
            ExpectTextsFit(at + " settings", "Canvas/SettingsPanel");
            ExpectTextsFit(at + " top bar", "Canvas/TopBar");
            for (const PanelCase& c : kPanels) {
                std::string why;
                ASSERT_TRUE(RunAll(Json::parse(c.open), why, 2))
                    << at << " " << c.name << ": " << why;
                ASSERT_TRUE(Active(c.panel)) << at << " " << c.name << ": not opened";
                ExpectTextsFit(at + " " + c.name, c.panel);
                for (int i = 0; i < 3; ++i) PressKey("Escape");
            }
        }
}

// An owned animal's card offers to record it again; a finished recording shows the recorder's
// confirm button.
TEST_F(TextFit, TheShopAndTheRecorderOfAnOwnedAnimalFitInEveryLanguage) {
    for (const char* language : {"en", "es", "pt"})
        for (ScreenSize size : kSizes) {
            const std::string at = std::string(language) + " " + std::to_string(size.width) + "x" +
                                   std::to_string(size.height);
            StartAt(size, language, true, true);
            std::string why;
            ASSERT_TRUE(RunAll(Json::parse(R"([{"mic": "silence"},
                {"call": "Interactable2D.Interact", "object": "World/Shop"}])"),
                               why, 2))
                << at << ": " << why;
            ExpectTextsFit(at + " shop", "Canvas/AnimalShopPanel");
            ASSERT_TRUE(RunAll(Json::parse(R"([
                {"click": "Canvas/AnimalShopPanel/Select/Card/BuyButton"},
                {"click": "Canvas/VoiceRecordPanel/RecordButton"}, {"seconds": 3.2}])"),
                               why, 2))
                << at << ": " << why;
            ASSERT_TRUE(Active("Canvas/VoiceRecordPanel/objectAgree")) << at;
            ExpectTextsFit(at + " recorded", "Canvas/VoiceRecordPanel");
        }
}

TEST_F(TextFit, TutorialAndConsentFormsFitInEveryLanguage) {
    for (const char* language : {"en", "es", "pt"})
        for (ScreenSize size : kSizes) {
            const std::string at = std::string(language) + " " + std::to_string(size.width) + "x" +
                                   std::to_string(size.height);
            StartAt(size, language, false);
            Run(Json{{"frames", 2}});
            ExpectTextsFit(at + " talking form", "Canvas/Tutorial/TalkingForm");
            for (int i = 0; i < 6 && !Active("Canvas/Tutorial/Act1"); ++i) {
                Run(Json{{"click", "Canvas/Tutorial/TalkingForm"}});
                Run(Json{{"seconds", 3}});
                if (Active("Canvas/Tutorial/TalkingForm"))
                    ExpectTextsFit(at + " talking form", "Canvas/Tutorial/TalkingForm");
            }
            ASSERT_TRUE(Active("Canvas/Tutorial/Act1")) << at;
            ExpectTextsFit(at + " act 1", "Canvas/Tutorial/Act1");
            PressKey("AC Back");
            ASSERT_TRUE(Active("Canvas/Tutorial/Act2")) << at;
            ExpectTextsFit(at + " act 2", "Canvas/Tutorial/Act2");

            session_->services().consentTestDevice = true;
            std::string error;
            ASSERT_TRUE(session_->Restart(error)) << error;
            Run(Json{{"frames", 5}});
            ASSERT_TRUE(Active("ConsentForm/Panel")) << at;
            ExpectTextsFit(at + " consent", "ConsentForm/Panel");
        }
}

// The plots' labels stand in rows over the world, which shrinks with a narrow screen faster than
// the canvas does: on a phone held upright they touched and ran into one another. In every
// language and at every phone size, each label fits its backing with its price's coin, keeps the
// game's smallest font at least, and stays apart from its neighbours' labels.
TEST_F(TextFit, PlotLabelsFitAndStayApartOnEveryScreen) {
    constexpr float kSmallestFont = 20;
    constexpr float kApart = 4;  // pixels at least between neighbouring labels
    const ScreenSize sizes[] = {{1080, 2400}, {720, 1600}, {450, 975},
                                {360, 800},   {1280, 720}, {2400, 1080}};
    for (const char* language : {"en", "es", "pt"})
        for (ScreenSize size : sizes) {
            const std::string at = std::string(language) + " " + std::to_string(size.width) + "x" +
                                   std::to_string(size.height);
            StartAt(size, language, true);
            // Each label the plots show: "Plant Wheat 10" with its coin, "Collect Wheat" and a
            // timer, side by side.
            std::string why;
            ASSERT_TRUE(RunAll(Json::parse(R"([
                {"call": "CurrencyStorage.AddMoney", "args": [100]},
                {"call": "WheatPlotsSystem.Interact", "args": [1]},
                {"call": "WheatPlotsSystem.Interact", "args": [3]},
                {"utc_advance": 100}, {"seconds": 0.5},
                {"call": "WheatPlotsSystem.Interact", "args": [5]}, {"seconds": 0.5}])"),
                               why, 2))
                << at << ": " << why;
            ASSERT_TRUE(Active("WorldLabels/Plot2/CollectText")) << at;
            ASSERT_TRUE(Active("WorldLabels/Plot6/TimerText")) << at;
            ASSERT_TRUE(Active("WorldLabels/Plot1/PlantText")) << at;
            ExpectTextsFit(at + " plot labels", "WorldLabels");

            constexpr int kColumns = 4;
            for (int plot = 1; plot <= 8; ++plot) {
                const std::string path = "WorldLabels/Plot" + std::to_string(plot);
                GameObject* label = engine().Find(path);
                ASSERT_TRUE(label) << at << ": no " << path;
                for (const auto& child : label->children()) {
                    const Text* t = child->GetComponent<Text>();
                    if (!t || !child->activeInHierarchy()) continue;
                    EXPECT_GE(t->fontSize, kSmallestFont - 0.01f)
                        << at << ": \"" << t->text << "\" of " << child->Path();
                }
                if (plot % kColumns == 0) continue;
                GameObject* next = engine().Find("WorldLabels/Plot" + std::to_string(plot + 1));
                ASSERT_TRUE(next) << at;
                const Rect a = label->GetComponent<RectTransform>()->ScreenRect();
                const Rect b = next->GetComponent<RectTransform>()->ScreenRect();
                EXPECT_GE(b.x - (a.x + a.width), kApart)
                    << at << ": " << path << " at " << Describe(a) << " and its neighbour at "
                    << Describe(b);
            }
        }
}

}  // namespace
}  // namespace farm::test
