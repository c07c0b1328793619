#include <algorithm>
#include <tuple>
#include <utility>

#include "platform/text_metrics.h"
#include "scene_fixture.h"
#include "ui/fit_to_text.h"
#include "ui/notice_ui.h"

namespace farm::test {
namespace {

// The controls a player can see at once on the farm (the joystick on a touch screen, the prompt
// when the player stands by something usable, the tutorial's talking form). The modal panels cover
// the farm on purpose.
constexpr const char* kControls[] = {
    "Canvas/TopBar/Money",   "Canvas/TopBar/Money/Icon", "Canvas/TopBar/Money/RewardButton",
    "Canvas/TopBar/Wheat",   "Canvas/TopBar/Wheat/Icon", "Canvas/TopBar/Wheat/RewardButton",
    "Canvas/SettingsPanel",  "Canvas/TipLine",           "Canvas/TouchControls/Joystick",
    "Canvas/InteractButton", "Canvas/InteractPrompt",    "Canvas/Tutorial/TalkingForm"};

std::string Describe(const Rect& r) {
    return "[" + std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " " +
           std::to_string(int(r.width)) + "x" + std::to_string(int(r.height)) + "]";
}

/// True when `path` names a descendant of `parent`.
bool Within(const std::string& path, const std::string& parent) {
    return path.size() > parent.size() && path.compare(0, parent.size(), parent) == 0 &&
           path[parent.size()] == '/';
}

/// A window and the figure both counters show.
using WindowAndFigure = std::tuple<Screen, int>;

class ScreenFitTest : public SceneTest, public ::testing::WithParamInterface<WindowAndFigure> {
  protected:
    /// Where the counter's figure is drawn: from the label's left edge (it is left-aligned),
    /// as wide and tall as its text measures, centred on the label's row.
    Rect FigureRect(const std::string& counter) {
        const Text& label = component<Text>(counter);
        const float scale = engine().FindFirst<Canvas>()->scaleFactor();
        const TextExtent e =
            engine().Get<TextMetrics>().Measure({label.text, label.fontSize, label.bold, 0, scale});
        const Rect box = ScreenRect(counter);
        const float h = e.height * scale;
        return {box.x, box.y + box.height / 2 - h / 2, e.width * scale, h};
    }
};

TEST_P(ScreenFitTest, NoControlCoversAnotherOrLeavesTheScreen) {
    Launch();
    Screen screen = std::get<0>(GetParam());
    screen.touchScreen = true;
    engine().Get<Screen>() = screen;
    const int figure = std::get<1>(GetParam());
    auto* wallet = engine().FindFirst<CurrencyStorage>();
    ASSERT_NE(wallet, nullptr);
    wallet->SetMoney(float(figure));
    wallet->SetWheat(figure);
    Frames(300);  // the layout follows the window; the counters' pulses die down
    ASSERT_EQ(component<Text>("Canvas/TopBar/Money").text, std::to_string(figure));
    const Rect full{0, 0, float(screen.width), float(screen.height)};
    const Rect bar = ScreenRect("Canvas/TopBar");
    EXPECT_TRUE(Inside(bar, full)) << "TopBar " << Describe(bar);
    EXPECT_LT(bar.height, screen.height * 0.25f) << "the bar leaves room for the farm";

    std::vector<std::pair<std::string, Rect>> placed;
    for (const char* path : kControls) {
        Rect r = ScreenRect(path);
        EXPECT_TRUE(Inside(r, full)) << path << " " << Describe(r);
        EXPECT_GT(r.width, 0) << path;
        EXPECT_GT(r.height, 0) << path;
        // A control either sits on the bar or keeps clear of it.
        EXPECT_TRUE(Inside(r, bar) || !Overlap(r, bar))
            << path << " " << Describe(r) << " half over the bar " << Describe(bar);
        for (const auto& [other, o] : placed) {
            // A control inside its own parent (a counter's reward button) is placed there.
            if (Within(path, other) || Within(other, path)) continue;
            EXPECT_FALSE(Overlap(r, o))
                << path << " " << Describe(r) << " covers " << other << " " << Describe(o);
        }
        placed.emplace_back(path, r);
    }

    // The figures themselves: the reward button comes after the text, and the text runs into
    // nothing else either.
    for (const std::string counter : {"Canvas/TopBar/Money", "Canvas/TopBar/Wheat"}) {
        const Rect text = FigureRect(counter);
        const Rect button = ScreenRect(counter + "/RewardButton");
        EXPECT_TRUE(Inside(text, bar)) << counter << " figure " << Describe(text);
        EXPECT_FALSE(Overlap(text, button))
            << counter << " figure " << Describe(text) << " under its button " << Describe(button);
        EXPECT_GE(button.x, text.x + text.width) << counter << ": the button follows the figure";
        for (const auto& [other, o] : placed) {
            if (other == counter || Within(other, counter)) continue;
            EXPECT_FALSE(Overlap(text, o)) << counter << " figure " << Describe(text) << " covers "
                                           << other << " " << Describe(o);
        }
    }
}

const auto kWindows = ::testing::Values(Screen{640, 360}, Screen{1280, 720}, Screen{1920, 1080},
                                        Screen{2400, 1080}, Screen{1024, 768}, Screen{600, 1000},
                                        Screen{1080, 2400}, Screen{360, 640}, Screen{720, 720});

std::string WindowName(const Screen& s) {
    return std::to_string(s.width) + "x" + std::to_string(s.height);
}

INSTANTIATE_TEST_SUITE_P(Windows, ScreenFitTest,
                         ::testing::Combine(kWindows, ::testing::Values(0, 99, 12345, 1234567)),
                         [](const auto& info) {
                             return WindowName(std::get<0>(info.param)) + "_figure" +
                                    std::to_string(std::get<1>(info.param));
                         });

class TipStripTest : public SceneTest, public ::testing::WithParamInterface<Screen> {};

TEST_P(TipStripTest, EveryTipInEveryLanguageGetsAStripItsSize) {
    Launch();
    Screen screen = GetParam();
    screen.touchScreen = true;
    engine().Get<Screen>() = screen;
    Frames(1);
    const float scale = engine().FindFirst<Canvas>()->scaleFactor();
    const FitToText& fit = component<FitToText>("Canvas/TipLine");
    Text& label = component<Text>("Canvas/TipLine/Text");
    const Rect full{0, 0, float(screen.width), float(screen.height)};
    int wrapped = 0;
    for (const NoticeUI::NoticeItem& tip : component<NoticeUI>("Canvas/TipLine").notices) {
        for (const std::string& text : {tip.english, tip.russian, tip.spanish, tip.portuguese}) {
            label.text = text;
            Frames(1);
            const Rect space = ScreenRect("Canvas/TipSpace");
            const Rect strip = ScreenRect("Canvas/TipLine");
            const Rect area = ScreenRect("Canvas/TipLine/Text");
            const TextExtent e = engine().Get<TextMetrics>().Measure(
                {label.text, label.fontSize, label.bold, area.width / scale, scale});
            wrapped += e.lines > 1;
            // Within the free space, on its bottom edge, and on the screen.
            EXPECT_GE(strip.x, space.x - 0.5f) << text;
            EXPECT_LE(strip.x + strip.width, space.x + space.width + 0.5f) << text;
            EXPECT_NEAR(strip.y, space.y, 0.5f) << text;
            EXPECT_TRUE(Inside(strip, full)) << text << " " << Describe(strip);
            // The text and its padding inside the strip, and no wider a strip than they need.
            EXPECT_LE(e.width * scale, strip.width - 2 * fit.padding.x * scale + 0.5f) << text;
            EXPECT_LE(e.height * scale, strip.height - 2 * fit.padding.y * scale + 0.5f) << text;
            EXPECT_LE(strip.width,
                      std::max(fit.minSize.x, e.width + 2 * fit.padding.x) * scale + 0.5f)
                << text;
            EXPECT_GE(strip.width, std::min(fit.minSize.x * scale, space.width) - 0.5f) << text;
            for (const char* other : {"Canvas/TouchControls/Joystick", "Canvas/InteractButton",
                                      "Canvas/InteractPrompt", "Canvas/TopBar"})
                EXPECT_FALSE(Overlap(strip, ScreenRect(other)))
                    << text << " " << Describe(strip) << " covers " << other;
        }
    }
    // Canvases narrower than the longer tips wrap them.
    if (screen.width / scale < 1200) {
        EXPECT_GT(wrapped, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, TipStripTest, kWindows,
                         [](const auto& info) { return WindowName(info.param); });

}  // namespace
}  // namespace farm::test
