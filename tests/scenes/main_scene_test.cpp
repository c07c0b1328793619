/*
 * Starts the main scene through SceneTest and checks how it is put together: camera, ground tiles,
 * canvas anchors, button handlers and the wallet that feeds the top bar. Tests that look at
 * sprites launch with art, since Launch registers the named sprites only then. Objects are looked
 * up after Launch, because each Launch begins a new run on the same data folder.
 */
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/language_button_access.h"
#include "core/localized_label.h"
#include "scene_fixture.h"
#include "scenes/farm_layout.h"

namespace farm::test {
namespace {

TEST_F(SceneTest, TheMainSceneLoadsHeadlessWithoutAnError) {
    Launch();  // no art: every sprite is missing
    // Launch has already run two frames; five more let errors from later updates reach the log.
    Frames(5);
    EXPECT_FALSE(AnyError());
    EXPECT_EQ(engine().activeScene(), "MainScene");
}

// Zero would mean a dead button, and two would run the action twice per tap, turning a toggle
// straight back. ClickActions leaves out the press animation's listener.
TEST_F(SceneTest, EveryButtonIsWiredOnce) {
    Launch();
    for (const char* path :
         {"Canvas/SettingsPanel/MusicButton", "Canvas/SettingsPanel/SfxButton",
          "Canvas/SettingsPanel/LanguageButton", "Canvas/SettingsPanel/SocialButton"})
        EXPECT_EQ(ClickActions(path), 1u) << path;
}

TEST_F(SceneTest, TheCameraAndTheGroundAreInPlace) {
    Launch("en", true);
    GameObject& cam = object("Main Camera");
    EXPECT_EQ(cam.tag, "MainCamera");
    EXPECT_TRUE(component<Camera>("Main Camera").orthographic);
    EXPECT_EQ(component<Camera>("Main Camera").orthographicSize, 5);
    // The ground's tiles cover the farm's square: each lies inside it, no two overlap, and their
    // areas add up to the square's.
    float area = 0;
    std::vector<std::pair<Vec3, Vec2>> seen;
    for (int i = 1; i <= 4; ++i) {
        std::string path = "World/Ground/Tile" + std::to_string(i);
        SCOPED_TRACE(path);
        auto& tile = component<SpriteRenderer>(path);
        ASSERT_TRUE(tile.sprite);
        EXPECT_EQ(tile.sprite->name, "ground");
        Vec3 at = object(path).localPosition();
        // Centre offset plus half the size gives the tile's farthest edge: were the half extent
        // 10, a tile 10 wide centred at 5 would reach exactly 10.
        EXPECT_LE(std::abs(at.x) + tile.drawSize.x / 2, farm_layout::kHalfExtent);
        EXPECT_LE(std::abs(at.y) + tile.drawSize.y / 2, farm_layout::kHalfExtent);
        area += tile.drawSize.x * tile.drawSize.y;
        // Two tiles are apart when, on either axis, their centres differ by at least half their
        // summed sizes; 1e-4 absorbs rounding where edges meet.
        for (const auto& [other, size] : seen)
            EXPECT_TRUE(std::abs(at.x - other.x) >= (tile.drawSize.x + size.x) / 2 - 1e-4f ||
                        std::abs(at.y - other.y) >= (tile.drawSize.y + size.y) / 2 - 1e-4f);
        seen.push_back({at, tile.drawSize});
    }
    EXPECT_FLOAT_EQ(area, 4 * farm_layout::kHalfExtent * farm_layout::kHalfExtent);
}

TEST_F(SceneTest, TheCanvasScalesFromTheReferenceResolution) {
    Launch();
    EXPECT_EQ(component<Canvas>("Canvas").referenceResolution, (Vec2{1920, 1080}));
    // The top bar spans the top edge; the settings panel keeps to the top-right corner.
    auto& bar = component<RectTransform>("Canvas/TopBar");
    EXPECT_EQ(bar.anchorMin, (Vec2{0, 1}));
    EXPECT_EQ(bar.anchorMax, (Vec2{1, 1}));
    auto& panel = component<RectTransform>("Canvas/SettingsPanel");
    EXPECT_EQ(panel.anchorMin, (Vec2{1, 1}));
    EXPECT_EQ(panel.anchorMax, (Vec2{1, 1}));
    EXPECT_LE(panel.sizeDelta.y - panel.anchoredPosition.y, bar.sizeDelta.y);
}

TEST_F(SceneTest, TheWalletShowsZeroOnAFreshInstallAndDrivesTheTopBarLabels) {
    Launch("en", true);
    auto& money = component<Text>("Canvas/TopBar/Money");
    auto& wheat = component<Text>("Canvas/TopBar/Wheat");
    EXPECT_EQ(money.text, "0");
    EXPECT_EQ(wheat.text, "0");
    EXPECT_EQ(SpriteOf("Canvas/TopBar/Money/Icon"), "coin");
    EXPECT_EQ(SpriteOf("Canvas/TopBar/Wheat/Icon"), "wheat");
    auto& wallet = component<CurrencyStorage>("Wallet");
    wallet.AddMoney(12.5f);
    wallet.AddWheat(4);
    // No frame runs between the deposits and this check, so the labels must follow the wallet at
    // once. The 12.5 reads as 12: the fraction is not shown.
    EXPECT_EQ(money.text, "12");
    EXPECT_EQ(wheat.text, "4");
    // Few frames on purpose: the pulse dies down later, and the scale would then no longer differ
    // from one.
    Frames(3);
    EXPECT_NE(object("Canvas/TopBar/Money").localScale(), (Vec3{1, 1, 1}));  // the pulse runs
}

TEST_F(SceneTest, TheWalletKeepsItsAmountsAcrossARestart) {
    Launch();
    component<CurrencyStorage>("Wallet").AddMoney(75);
    Launch();  // no quit needed: the wallet flushes every change
    EXPECT_EQ(component<Text>("Canvas/TopBar/Money").text, "75");
}

}  // namespace
}  // namespace farm::test
