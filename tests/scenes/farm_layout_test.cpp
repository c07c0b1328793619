/*
 * Checks that Spot builds the objects missing from a slash-separated path and positions only the
 * last, while an object already there is returned where it stands. Both tests work on an engine
 * with no scene loaded.
 */
#include "scenes/farm_layout.h"

#include "engine_fixture.h"

namespace farm::test {
namespace {

using farm_layout::Spot;

TEST_F(EngineTest, SpotMakesTheMissingPathAndPlacesOnlyTheLastObject) {
    GameObject& plot = Spot(engine(), "World/Plots/Plot3", {1.5f, -6.5f});
    EXPECT_EQ(plot.Path(), "World/Plots/Plot3");
    EXPECT_EQ(plot.position(), (Vec3{1.5f, -6.5f, 0}));
    EXPECT_EQ(engine().Find("World/Plots")->position(), (Vec3{0, 0, 0}));
    // The whole path hangs under one root, World.
    EXPECT_EQ(engine().roots().size(), 1u);
}

TEST_F(EngineTest, SpotReturnsAnObjectThatIsThereWithoutMovingIt) {
    GameObject& world = engine().CreateObject("World");
    GameObject& barn = engine().CreateObject("Barn", &world);
    barn.SetPosition({3, 4, 0});
    EXPECT_EQ(&Spot(engine(), "World/Barn", {9, 9}), &barn);
    EXPECT_EQ(barn.position(), (Vec3{3, 4, 0}));
    EXPECT_EQ(world.children().size(), 1u);
}

}  // namespace
}  // namespace farm::test
