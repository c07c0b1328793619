/*
 * Checks where the top bar, the settings panel and their contents land on five landscape screens.
 * Each case launches the scene, overwrites the engine's Screen and compares pixel rectangles
 * through Inside, which forgives half a pixel, and Overlap, which lets edges touch.
 */
#include "scene_fixture.h"

namespace farm::test {
namespace {

class LayoutTest : public SceneTest, public ::testing::WithParamInterface<Screen> {};

TEST_P(LayoutTest, TheTopBarAndTheSettingsPanelKeepToTheTopOfAnyLandscapeScreen) {
    Launch();
    Screen screen = GetParam();
    engine().Get<Screen>() = screen;
    const Rect full{0, 0, float(screen.width), float(screen.height)};

    Rect bar = ScreenRect("Canvas/TopBar");
    EXPECT_NEAR(bar.x, 0, 0.5f);
    EXPECT_NEAR(bar.width, screen.width, 0.5f);
    // Screen y grows upwards, so the bar's top edge is y plus height: at 1920x1080 it must land on
    // 1080, with the bar under 216 pixels tall.
    EXPECT_NEAR(bar.y + bar.height, screen.height, 0.5f);
    EXPECT_LT(bar.height, screen.height * 0.2f);

    Rect panel = ScreenRect("Canvas/SettingsPanel");
    EXPECT_TRUE(Inside(panel, bar));
    EXPECT_GT(panel.x, screen.width / 2.0f);  // the right-hand side
    EXPECT_LT(full.width - (panel.x + panel.width), screen.width * 0.03f);

    std::vector<Rect> buttons;
    for (const char* name : {"MusicButton", "SfxButton", "LanguageButton", "SocialButton"}) {
        std::string path = std::string("Canvas/SettingsPanel/") + name;
        Rect button = ScreenRect(path);
        EXPECT_TRUE(Inside(button, panel)) << name;
        EXPECT_TRUE(Inside(ScreenRect(path + "/Icon"), button)) << name;
        // The caption is held to the panel, not to its button, so it may reach outside the button.
        EXPECT_TRUE(Inside(ScreenRect(path + "/Caption"), panel)) << name;
        // Comparing with the buttons already placed covers all six pairs of the four.
        for (const Rect& other : buttons) EXPECT_FALSE(Overlap(button, other)) << name;
        buttons.push_back(button);
    }
    EXPECT_TRUE(Inside(ScreenRect("Canvas/SettingsPanel/Title"), panel));

    for (const char* counter : {"Canvas/TopBar/Money", "Canvas/TopBar/Wheat"}) {
        for (std::string path : {std::string(counter), std::string(counter) + "/Icon"}) {
            Rect r = ScreenRect(path);
            EXPECT_TRUE(Inside(r, bar)) << path;
            // The panel lies within the bar too, so sitting on the bar does not by itself keep a
            // counter clear of the panel.
            EXPECT_FALSE(Overlap(r, panel)) << path;
        }
    }
    EXPECT_FALSE(
        Overlap(ScreenRect("Canvas/TopBar/Money"), ScreenRect("Canvas/TopBar/Wheat/Icon")));
}

INSTANTIATE_TEST_SUITE_P(Screens, LayoutTest,
                         ::testing::Values(Screen{1920, 1080}, Screen{1280, 720},
                                           Screen{2048, 1536}, Screen{2400, 1080},
                                           Screen{3200, 1440}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace farm::test
