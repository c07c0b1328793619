// The trader's stall in the main scene: the panel's faces come from the art's three trader faces.
#include "farm/negotiation_discount_system.h"
#include "scene_fixture.h"

namespace farm::test {
namespace {

std::string NameOf(const SpriteRef& sprite) {
    return sprite ? sprite->name : "";
}

TEST_F(SceneTest, TheTraderShowsAFaceOfItsOwnForEachReaction) {
    Launch("en", /*withArt=*/true);
    const NegotiationDiscountSystem* n = engine().FindFirst<NegotiationDiscountSystem>(true);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(NameOf(n->normalSprite), "trader_neutral");
    EXPECT_EQ(NameOf(n->worriedSprite), "trader_worried");
    EXPECT_EQ(NameOf(n->scaredSprite), "trader_scared");
    const Image* face = engine().Find("Canvas/TraderPanel/Face")->GetComponent<Image>();
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(n->characterImage.get(), face);
    EXPECT_EQ(NameOf(face->sprite), "trader_neutral");
}

}  // namespace
}  // namespace farm::test
