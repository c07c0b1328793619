// The windowed game driven one frame at a time, as a host with its own loop does, offscreen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "app/window_host.h"
#include "backend_fixture.h"
#include "platform/engine.h"

namespace farm::test {
namespace {

class WindowFrameLoopTest : public ::testing::Test {
  protected:
    WindowFrameLoopTest() {
        // SDL reads these when it starts its subsystems, so they must be set before a loop is
        // opened. The final 1 replaces a value already in the environment, so no real display or
        // sound device is used.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        options_.dataDir = folder_.path() / "data";
        options_.width = 640;
        options_.height = 480;
    }
    TempFolder folder_;
    WindowOptions options_;
};

TEST_F(WindowFrameLoopTest, AScreenshotRunsItsFramesWithoutWaitingThenSaysTheGameIsOver) {
    options_.screenshotPath = folder_.path() / "shot.png";
    options_.screenshotFrames = 3;
    std::unique_ptr<WindowFrameLoop> loop = WindowFrameLoop::Open(options_);
    ASSERT_TRUE(loop);
    // Counts from 1 to match the frame's number: with screenshotFrames at 3, two frames ask to go
    // on and the third ends the run.
    for (int frame = 1; frame < 3; ++frame) {
        ASSERT_TRUE(loop->RunFrame()) << "frame " << frame;
        EXPECT_EQ(loop->SecondsToWait(), 0.0) << "a screenshot runs as fast as it draws";
    }
    EXPECT_FALSE(loop->RunFrame()) << "the third frame is the shot";
    EXPECT_TRUE(std::filesystem::exists(options_.screenshotPath));
    // A false from RunFrame only tells the host to stop; the quit itself waits for Finish.
    EXPECT_FALSE(loop->engine().HasQuit()) << "the host finishes";
    EXPECT_EQ(loop->Finish(), 0);
    EXPECT_TRUE(loop->engine().HasQuit()) << "the quit hooks ran";
    EXPECT_EQ(loop->Finish(), 0) << "once; later calls repeat the outcome";
    EXPECT_FALSE(loop->RunFrame()) << "no frame after the finish";
}

TEST_F(WindowFrameLoopTest, PlayAsksTheHostToSleepOutTheRestOfA60HzFrame) {
    std::unique_ptr<WindowFrameLoop> loop = WindowFrameLoop::Open(options_);
    ASSERT_TRUE(loop);
    for (int frame = 0; frame < 10; ++frame) {
        ASSERT_TRUE(loop->RunFrame());
        const double wait = loop->SecondsToWait();
        EXPECT_GE(wait, 0.0);
        // A frame has about 16.7 ms; one that took longer must give 0, not a negative wait.
        EXPECT_LE(wait, 1.0 / 60.0);
    }
    // Dropped without a finish, it finishes itself: the quit hooks end the session's analytics.
    loop.reset();
    // Opened only after the reset, since the session's last event is written by the quit hooks and
    // an earlier read would miss it.
    std::ifstream events(options_.dataDir / "analytics" / "events.jsonl");
    const std::string text((std::istreambuf_iterator<char>(events)), {});
    EXPECT_NE(text.find("game_session_end"), std::string::npos) << text;
}

TEST_F(WindowFrameLoopTest, AScreenshotThatCannotBeSavedFinishesWithAnError) {
    options_.screenshotPath = folder_.path() / "no such folder" / "shot.png";
    options_.screenshotFrames = 1;
    std::unique_ptr<WindowFrameLoop> loop = WindowFrameLoop::Open(options_);
    ASSERT_TRUE(loop);
    // A failed shot ends the run with the same false as a good one, so only the result of Finish
    // tells them apart.
    EXPECT_FALSE(loop->RunFrame());
    EXPECT_EQ(loop->Finish(), 1);
}

}  // namespace
}  // namespace farm::test
