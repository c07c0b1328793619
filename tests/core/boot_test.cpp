/*
 * Puts Boot in a scene of its own to check that it moves on to the scene named in mainSceneName
 * during the first frame, and that it stays where it is and logs an error when no such scene is
 * registered.
 */
#include "core/boot.h"

#include "core_fixture.h"

namespace farm::test {
namespace {

TEST_F(CoreTest, BootLoadsItsMainSceneOnItsFirstFrame) {
    engine().RegisterScene("Farm", [](Engine& e) { e.CreateObject("Farmhouse"); });
    engine().RegisterScene("Start", [](Engine& e) {
        e.CreateObject("Boot").AddComponent<Boot>().mainSceneName = "Farm";
    });
    engine().LoadScene("Start");
    // Loading alone must not switch scenes; the switch belongs to the first frame.
    EXPECT_EQ(engine().activeScene(), "Start");
    Frames(1);
    EXPECT_EQ(engine().activeScene(), "Farm");
    EXPECT_NE(engine().Find("Farmhouse"), nullptr);
    EXPECT_EQ(engine().Find("Boot"), nullptr);
}

TEST_F(CoreTest, BootDefaultsToMainScene) {
    EXPECT_EQ(Boot().mainSceneName, "MainScene");
}

TEST_F(CoreTest, BootWithAnUnknownSceneStaysAndReportsIt) {
    engine().RegisterScene("Start", [](Engine& e) { e.CreateObject("Boot").AddComponent<Boot>(); });
    engine().LoadScene("Start");
    Frames(2);
    EXPECT_EQ(engine().activeScene(), "Start");
    EXPECT_TRUE(engine().log().Contains(LogLevel::Error, "MainScene"));
}

}  // namespace
}  // namespace farm::test
