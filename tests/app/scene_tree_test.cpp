// The scene tree tool's listing, on a small hand-built scene.
#include <gtest/gtest.h>

#include <sstream>

#include "app/scene_tree.h"
#include "app/temp_folder.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace farm::test {
namespace {

// Builds one small scene in the constructor, which gtest runs afresh for each test, and checks the
// text and JSON listings of it. Both tests depend on the creation order below, since they compare
// whole lines and index objects by position.
class SceneTreeTest : public ::testing::Test {
  protected:
    SceneTreeTest()
        : folder_("farm-scene-tree-"),
          engine_(Engine::Setup{.dataDir = folder_.path(), .echoLog = false}) {
        GameObject& canvas = engine_.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        GameObject& panel = engine_.CreateObject("Panel", &canvas);
        panel.AddComponent<RectTransform>();
        panel.AddComponent<Button>().SetEnabled(false);
        GameObject& label = engine_.CreateObject("Label", &panel);
        label.AddComponent<Text>();
        // Switches off only the panel's own flag; the label keeps its own and is inactive through
        // its parent, hence 1/0 in the listing.
        panel.SetActive(false);
        engine_.CreateObject("Audio");
    }

    // Must stay declared before engine_, whose initializer reads its path; it is also destroyed
    // after the engine.
    TempFolder folder_;
    Engine engine_;
};

TEST_F(SceneTreeTest, ListsEveryObjectDepthFirstWithFlagsAndComponents) {
    std::ostringstream out;
    PrintSceneTree(engine_, out);
    // Audio has no components, so its line ends in a single space after the flags.
    EXPECT_EQ(out.str(),
              "Canvas  active=1/1  Canvas\n"
              "Canvas/Panel  active=0/0  RectTransform, Button (off)\n"
              "Canvas/Panel/Label  active=1/0  Text\n"
              "Audio  active=1/1 \n");
}

TEST_F(SceneTreeTest, JsonHoldsThePathsScenariosUse) {
    Json tree = SceneTreeJson(engine_);
    ASSERT_EQ(tree["objects"].size(), 4u);
    // Depth-first order gives Canvas 0, Panel 1, Label 2, Audio 3.
    const Json& label = tree["objects"][2];
    EXPECT_EQ(label["path"], "Canvas/Panel/Label");
    EXPECT_EQ(label["activeSelf"], true);
    EXPECT_EQ(label["activeInHierarchy"], false);
    EXPECT_EQ(label["components"], Json::parse(R"(["Text"])"));
    EXPECT_EQ(tree["objects"][1]["disabled"], Json::parse(R"(["Button"])"));
    // With no component off, the key is absent rather than an empty list.
    EXPECT_FALSE(label.contains("disabled"));
    // Every listed path finds its object again.
    for (const Json& o : tree["objects"])
        EXPECT_NE(engine_.Find(o["path"].get<std::string>()), nullptr) << o["path"];
}

}  // namespace
}  // namespace farm::test
