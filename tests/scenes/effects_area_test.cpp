// The main scene's living touches: shadows under who stands on the farm, flowers and the sun,
// buttons that shrink.
#include "effects/auto_oval_shadow_2d.h"
#include "effects/button_script.h"
#include "effects/endless_z_rotation.h"
#include "effects/popup_loop_2d.h"
#include "platform/physics2d.h"
#include "scene_fixture.h"
#include "world/world_layers.h"

namespace farm::test {
namespace {

// Adds nothing to SceneTest; it only gives these tests a group name of their own.
class EffectsAreaTest : public SceneTest {};

TEST_F(EffectsAreaTest, BarnTractorTraderAndEveryAnimalCastAShadow) {
    Launch("en", /*withArt=*/true);
    Frames(2);  // depth sorting has placed everyone
    for (const char* path : {"World/Barn", "World/Tractor", "World/TraderStall/Trader"}) {
        SCOPED_TRACE(path);
        // The caster may sit on a child, such as the one holding the picture, so the shadow is
        // looked for under the caster's own object and not under the path.
        auto* caster = object(path).GetComponentInChildren<AutoOvalShadow2D>(true);
        ASSERT_NE(caster, nullptr);
        GameObject& o = caster->gameObject();

        GameObject* shadow = o.Find("AutoShadow");
        ASSERT_NE(shadow, nullptr);
        auto* drawn = shadow->GetComponent<SpriteRenderer>();
        ASSERT_NE(drawn, nullptr);
        ASSERT_NE(drawn->sprite, nullptr);
        EXPECT_EQ(drawn->sprite->name, "GeneratedOvalShadow");
        // One step behind its own caster: an object sorted at 40 has its shadow at 39.
        EXPECT_EQ(drawn->sortingOrder, o.GetComponent<SpriteRenderer>()->sortingOrder - 1);
    }
    // Fifteen animal templates cast one; the floating reward text beside them does not.
    int casters = 0;
    // Each comparison adds 0 or 1. Only a component on the template itself counts, not one on its
    // children.
    for (const auto& child : object("AnimalTemplates").children())
        casters += child->GetComponent<AutoOvalShadow2D>() != nullptr;
    EXPECT_EQ(casters, 15);
}

TEST_F(EffectsAreaTest, FlowersPulseTheSunTurnsAndNoneStandsInTheWay) {
    Launch();
    Frames(2);
    namespace layers = world_layers;
    // Off the plots, buildings, fences and pond, and off every usable object's zone.
    const LayerMask inTheWay = layers::kNoDropMask | layers::kInteractableMask;
    int flowers = 0;
    for (const auto& child : object("World/Decor").children()) {
        const GameObject& decoration = *child;
        SCOPED_TRACE(decoration.name());
        const GameObject* picture = decoration.Find("Sprite");
        ASSERT_NE(picture, nullptr);
        // The sun pulses like the flowers and turns as well. Whatever is not named Sun is counted
        // as a flower.
        EXPECT_NE(picture->GetComponent<PopupLoop2D>(), nullptr);
        if (decoration.name() == "Sun")
            EXPECT_NE(picture->GetComponent<EndlessZRotation>(), nullptr);
        else
            ++flowers;
        const Vec2 foot = decoration.position().xy();
        EXPECT_NE(Physics2D::Of(engine()).OverlapPoint(foot, layers::kDropAreaMask), nullptr)
            << "on the yard";
        // Room for one collider is enough: the count is 0 when the spot is free, and otherwise
        // this names what stands there in the failure message.
        Collider2D* hit = nullptr;
        EXPECT_EQ(Physics2D::Of(engine()).OverlapCircle(foot, 0.4f, inTheWay,
                                                        std::span<Collider2D*>(&hit, 1)),
                  0)
            << "stands on " << (hit ? hit->gameObject().Path() : "");
    }
    // Without a least number, an empty Decor would pass the loop above unchecked.
    EXPECT_GE(flowers, 8);
    EXPECT_NE(engine().Find("World/Decor/Sun"), nullptr);
}

TEST_F(EffectsAreaTest, EveryButtonShrinksWhenPressed) {
    Launch();
    std::vector<Button*> buttons;
    // `true` takes in inactive objects too, so the buttons of panels that start hidden are
    // checked.
    engine().FindAll(buttons, true);
    // Keeps the loop from passing because hardly any button was found.
    ASSERT_GT(buttons.size(), 10u);
    for (Button* b : buttons)
        EXPECT_NE(b->gameObject().GetComponent<ButtonScript>(), nullptr) << b->gameObject().Path();
}

}  // namespace
}  // namespace farm::test
