/*
 * Starts the engine on the Boot scene alone and runs a single frame, after which MainScene must be
 * active with its settings panel and the Boot object gone.
 */
#include "core/boot.h"
#include "scene_fixture.h"

namespace farm::test {
namespace {

TEST_F(SceneTest, TheBootSceneLoadsTheMainSceneOnItsFirstFrame) {
    Start();
    RegisterGameScenes(engine());
    engine().LoadScene("Boot");
    EXPECT_EQ(engine().activeScene(), "Boot");
    EXPECT_NE(object("Boot").GetComponent<Boot>(), nullptr);
    Frames(1);
    EXPECT_EQ(engine().activeScene(), "MainScene");
    EXPECT_EQ(engine().Find("Boot"), nullptr);
    EXPECT_NE(engine().Find("Canvas/SettingsPanel"), nullptr);
}

}  // namespace
}  // namespace farm::test
