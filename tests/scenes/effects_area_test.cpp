// The main scene's living touches: shadows under who stands on the farm, buttons that shrink.
#include "effects/auto_oval_shadow_2d.h"
#include "effects/button_script.h"
#include "scene_fixture.h"

namespace farm::test {
namespace {

class EffectsAreaTest : public SceneTest {};

TEST_F(EffectsAreaTest, BarnTractorTraderAndEveryAnimalCastAShadow) {
    Launch("en", /*withArt=*/true);
    Frames(2);  // depth sorting has placed everyone
    for (const char* path : {"World/Barn", "World/Tractor", "World/TraderStall/Trader"}) {
        SCOPED_TRACE(path);
        auto* caster = object(path).GetComponentInChildren<AutoOvalShadow2D>(true);
        ASSERT_NE(caster, nullptr);
        GameObject& o = caster->gameObject();

        GameObject* shadow = o.Find("AutoShadow");
        ASSERT_NE(shadow, nullptr);
        auto* drawn = shadow->GetComponent<SpriteRenderer>();
        ASSERT_NE(drawn, nullptr);
        ASSERT_NE(drawn->sprite, nullptr);
        EXPECT_EQ(drawn->sprite->name, "GeneratedOvalShadow");
        EXPECT_EQ(drawn->sortingOrder, o.GetComponent<SpriteRenderer>()->sortingOrder - 1);
    }
    // Fifteen animal templates cast one; the floating reward text beside them does not.
    int casters = 0;
    for (const auto& child : object("AnimalTemplates").children())
        casters += child->GetComponent<AutoOvalShadow2D>() != nullptr;
    EXPECT_EQ(casters, 15);
}

TEST_F(EffectsAreaTest, EveryButtonShrinksWhenPressed) {
    Launch();
    std::vector<Button*> buttons;
    engine().FindAll(buttons, true);
    ASSERT_GT(buttons.size(), 10u);
    for (Button* b : buttons)
        EXPECT_NE(b->gameObject().GetComponent<ButtonScript>(), nullptr) << b->gameObject().Path();
}

}  // namespace
}  // namespace farm::test
