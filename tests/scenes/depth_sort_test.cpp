// Who stands lower on the screen is drawn in front: the player, the trader and the animals are
// all sorted by their feet, the stalls by their footprints.
#include "scene_fixture.h"
#include "scenes/farm_layout.h"

namespace farm::test {
namespace {

class DepthSortTest : public SceneTest {
  protected:
    SpriteRenderer& Picture(const std::string& path) {
        SpriteRenderer* r = object(path).GetComponentInChildren<SpriteRenderer>(true);
        if (!r) ADD_FAILURE() << "no picture at " << path;
        return *r;
    }
    /// A dog from its template, standing on the farm with its centre at `at`.
    GameObject& Dog(Vec2 at) {
        GameObject& dog =
            engine().Instantiate(object("AnimalTemplates/Dog"), &object(farm_layout::kAnimalsPath));
        dog.SetPosition(Vec3(at));
        return dog;
    }
};

TEST_F(DepthSortTest, TheTraderIsDrawnInFrontOfHisStall) {
    Launch("en", /*withArt=*/true);
    Frames(1);
    SpriteRenderer& stall = Picture("World/TraderStall/Sprite");
    SpriteRenderer& trader = Picture("World/TraderStall/Trader");
    EXPECT_EQ(trader.sortingLayer, stall.sortingLayer);
    EXPECT_GT(trader.sortingOrder, stall.sortingOrder);
    // He stands at the stall's front, so the player walking up from below still covers him.
    SpriteRenderer& player = Picture(farm_layout::kPlayerPath);
    object(farm_layout::kPlayerPath)
        .SetPosition(object("World/TraderStall/Trader").position() - Vec3(Vec2{0, 0.3f}));
    Frames(1);
    EXPECT_GT(player.sortingOrder, trader.sortingOrder);
}

TEST_F(DepthSortTest, AnAnimalIsInFrontOfThePlayerExactlyWhenItsFeetAreLower) {
    Launch("en", /*withArt=*/true);
    GameObject& playerObject = object(farm_layout::kPlayerPath);
    const float feet = playerObject.position().y;
    SpriteRenderer& player = Picture(farm_layout::kPlayerPath);
    const float half = Picture("AnimalTemplates/Dog").drawSize.y / 2;
    const float x = playerObject.position().x + 0.4f;  // beside him, overlapping his picture
    struct Case {
        float feetBelowPlayer;  ///< how much lower the dog's feet are than the player's
        bool inFront;
    };
    // With its feet 0.2 lower the dog's centre is still higher than the player's feet: sorted
    // by its centre it went behind him.
    for (const Case c : {Case{0.2f, true}, Case{0.05f, true}, Case{-0.05f, false},
                         Case{-0.2f, false}, Case{0.6f, true}}) {
        GameObject& dog = Dog({x, feet - c.feetBelowPlayer + half});
        Frames(1);
        SpriteRenderer* drawn = dog.GetComponent<SpriteRenderer>();
        ASSERT_NE(drawn, nullptr);
        EXPECT_EQ(drawn->sortingLayer, player.sortingLayer);
        EXPECT_EQ(drawn->sortingOrder > player.sortingOrder, c.inFront) << c.feetBelowPlayer;
        engine().Destroy(&dog);
        Frames(1);
    }
}

}  // namespace
}  // namespace farm::test
