// The one-off pop: swells and settles back to the resting size, whatever interrupts it.
#include <gtest/gtest.h>

#include <algorithm>

#include "effects/scale_pop.h"
#include "tests/engine/engine_fixture.h"

namespace farm::test {
namespace {

class ScalePopTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        object = &engine().CreateObject("Barn");
        object->SetLocalScale({2, 2, 1});
        pop = &object->AddComponent<ScalePop>();  // 25 % over 0.35 s
        Frames(1);
    }
    GameObject* object = nullptr;
    ScalePop* pop = nullptr;
};

TEST_F(ScalePopTest, RestsUntilPlayedThenSwellsAndSettlesBack) {
    Frames(30);
    EXPECT_FLOAT_EQ(object->localScale().x, 2) << "no pop before one is asked for";
    pop->Play();
    float peak = 0;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        peak = std::max(peak, object->localScale().x);
    }
    EXPECT_NEAR(peak, 2.5f, 0.02f) << "the swell reaches its percentage";
    EXPECT_FALSE(pop->playing());
    EXPECT_FLOAT_EQ(object->localScale().x, 2);
    EXPECT_FLOAT_EQ(object->localScale().z, 1);
}

TEST_F(ScalePopTest, ReplayedOrInterruptedMidPopKeepsTheRestingSize) {
    // Two levels in quick succession must not leave the object grown by the first swell.
    pop->Play();
    Frames(8);
    ASSERT_GT(object->localScale().x, 2.1f);
    pop->Play();
    Frames(40);
    EXPECT_FLOAT_EQ(object->localScale().x, 2);

    // A panel closed mid-pop opens again at its own size.
    pop->Play();
    Frames(8);
    object->SetActive(false);
    EXPECT_FLOAT_EQ(object->localScale().x, 2);
    object->SetActive(true);
    Frames(2);
    EXPECT_FLOAT_EQ(object->localScale().x, 2);
}

TEST_F(ScalePopTest, ZeroDurationEndsAtOnceAtRest) {
    pop->duration = 0;
    pop->Play();
    Frames(1);
    EXPECT_FALSE(pop->playing());
    EXPECT_FLOAT_EQ(object->localScale().x, 2);
}

}  // namespace
}  // namespace farm::test
