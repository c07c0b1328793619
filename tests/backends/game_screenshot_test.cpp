// The whole game drawn without a display, as `farmgame --screenshot` does: the farm's ground and
// the wallet's figures must be on the picture, and the disk audio driver must have been played to.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/window_host.h"
#include "backend_fixture.h"
#include "platform/json.h"
#include "platform/storage.h"
#include "scenes/areas.h"

namespace farm::test {
namespace {

TEST(GameScreenshotTest, OffscreenShotShowsTheGroundAndTheWalletFigures) {
    TempFolder folder;
    std::filesystem::path audio = folder.path() / "audio.raw";
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", audio.c_str(), 1);
    WindowOptions options;
    options.dataDir = folder.path() / "data";
    options.screenshotPath = folder.path() / "shot.png";
    options.screenshotFrames = 20;
    {
        // A player who finished the tutorial: its talking form would cover part of the ground.
        Log log;
        std::filesystem::create_directories(options.dataDir);
        PreferenceStore prefs(options.dataDir / "prefs.json", log);
        prefs.SetInt("UniversalTutorial2D.StartSetupDone", 1);
        Json ids = Json::array();
        for (const std::string& id : MainTutorialStepIds()) ids.push_back(id);
        prefs.SetString("UniversalTutorial2D.CompletedSteps", ToCompactJson(Json{{"ids", ids}}));
        ASSERT_TRUE(prefs.Flush());
        // ... and answered the consent form, which would cover the whole farm.
        std::filesystem::create_directories(options.dataDir / "consent");
        std::ofstream(options.dataDir / "consent" / "status.json")
            << R"({"status":"Obtained","accepted":true})" << '\n';
    }
    ASSERT_EQ(RunWindowed(options), 0);

    Picture shot(SurfacePtr(IMG_Load(options.screenshotPath.c_str())));
    ASSERT_TRUE(shot.valid());
    ASSERT_EQ(shot.width(), 1280);
    ASSERT_EQ(shot.height(), 720);
    auto grass = [](SDL_Color c) { return c.g > c.r + 30 && c.g > c.b + 30; };
    // Between the top bar and the tip line's strip the farm's ground fills the view.
    EXPECT_GT(shot.Count(0, 200, 1280, 640, grass), 1280 * 440 * 8 / 10);
    // The wallet's figures ("0" and "0") are light yellow on the dark top bar.
    auto figure = [](SDL_Color c) { return c.r > 220 && c.g > 200 && c.b > 110 && c.b < 190; };
    EXPECT_GT(shot.Count(80, 20, 200, 90, figure), 150) << "money figure";
    EXPECT_GT(shot.Count(365, 20, 480, 90, figure), 150) << "wheat figure";
    // Between the money's rewarded-video button (just after its figure, to x 170) and the wheat
    // counter's icon (from x 305) the bar is one flat colour: the grass does not show through it.
    SDL_Color bar = shot.At(200, 15);
    EXPECT_EQ(shot.Count(180, 2, 296, 90,
                         [&](SDL_Color c) {
                             return std::abs(c.r - bar.r) > 2 || std::abs(c.g - bar.g) > 2 ||
                                    std::abs(c.b - bar.b) > 2;
                         }),
              0);
    // The game quit through its hooks: the store was written.
    EXPECT_TRUE(std::filesystem::exists(options.dataDir / "prefs.json"));
    EXPECT_TRUE(std::filesystem::exists(audio)) << "the disk audio driver was opened";
    EXPECT_TRUE(std::filesystem::exists(options.dataDir / "art_cache.bin"));
}

TEST(GameScreenshotTest, TheWindowSizeIsTheScreenshotSize) {
    TempFolder folder;
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    WindowOptions options;
    options.dataDir = folder.path() / "data";
    options.screenshotPath = folder.path() / "tall.png";
    options.screenshotFrames = 3;
    options.width = 600;
    options.height = 1000;
    ASSERT_EQ(RunWindowed(options), 0);
    Picture shot(SurfacePtr(IMG_Load(options.screenshotPath.c_str())));
    ASSERT_TRUE(shot.valid());
    EXPECT_EQ(shot.width(), 600);
    EXPECT_EQ(shot.height(), 1000);
}

}  // namespace
}  // namespace farm::test
