#include <utility>

#include "scene_fixture.h"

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

class ScreenFitTest : public SceneTest, public ::testing::WithParamInterface<Screen> {};

TEST_P(ScreenFitTest, NoControlCoversAnotherOrLeavesTheScreen) {
    Launch();
    Screen screen = GetParam();
    screen.touchScreen = true;
    engine().Get<Screen>() = screen;
    Frames(1);  // the layout follows the window on the next frame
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
}

INSTANTIATE_TEST_SUITE_P(Windows, ScreenFitTest,
                         ::testing::Values(Screen{640, 360}, Screen{1280, 720}, Screen{1920, 1080},
                                           Screen{2400, 1080}, Screen{1024, 768}, Screen{600, 1000},
                                           Screen{1080, 2400}, Screen{360, 640}, Screen{720, 720}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace farm::test
