/*
 * Steps the label animator by hand to pin down its colour flash and its scale beats. Each animator
 * copies the label's colour and scale when it is built, and flashes, beats, easing and reset all
 * work relative to that copy, so a label must be set up first. Tests then trigger an effect, call
 * Tick with chosen durations and compare the label with worked values. Labels that are null, lack
 * a rectangle or have been destroyed are covered as well.
 */
#include <cmath>

#include "core_fixture.h"

namespace farm::test {
namespace {

using AnimatedText = CurrencyStorage::AnimatedText;

constexpr Color kBase{0.2f, 0.4f, 0.6f, 1};
constexpr Color kFlash{1, 0.3f, 0.3f, 1};
// Not 1, so a beat that set an absolute scale instead of multiplying the base would be noticed.
constexpr Vec3 kScale{2, 2, 2};

class AnimatedTextTest : public EngineTest {
  protected:
    AnimatedTextTest() {
        GameObject& o = engine().CreateObject("Label");
        o.SetLocalScale(kScale);
        o.AddComponent<RectTransform>();
        text_ = &o.AddComponent<Text>();
        text_->color = kBase;
    }
    AnimatedText Make(int maxQueued = 12) {
        // The flash lasts 0.35 s and a beat swings the scale by 0.12. The rate 14 closes 14 × 0.05
        // = 0.7 of the remaining distance in a tick of 0.05 s.
        return AnimatedText(text_, kFlash, 0.35f, 14, 0.12f, 14, maxQueued);
    }
    Vec3 scale() const { return text_->gameObject().localScale(); }
    static void ExpectColor(Color c, Color expected, float tolerance = 1e-5f) {
        EXPECT_NEAR(c.r, expected.r, tolerance);
        EXPECT_NEAR(c.g, expected.g, tolerance);
        EXPECT_NEAR(c.b, expected.b, tolerance);
        EXPECT_NEAR(c.a, expected.a, tolerance);
    }
    static void ExpectScale(Vec3 s, float factor) {
        EXPECT_NEAR(s.x, kScale.x * factor, 1e-4);
        EXPECT_NEAR(s.y, kScale.y * factor, 1e-4);
        EXPECT_NEAR(s.z, kScale.z * factor, 1e-4);
    }
    Text* text_ = nullptr;
};

TEST_F(AnimatedTextTest, CapturesTheLabelsColourAndScale) {
    AnimatedText a = Make();
    EXPECT_EQ(a.baseColor, kBase);
    EXPECT_EQ(a.baseScale, kScale);
    EXPECT_TRUE(a.rect);
}

TEST_F(AnimatedTextTest, WithoutALabelItIsWhiteAtUnitScaleAndDoesNothing) {
    AnimatedText a(nullptr, kFlash, 0.35f, 14, 0.12f, 14, 12);
    EXPECT_EQ(a.baseColor, (Color{1, 1, 1, 1}));
    EXPECT_EQ(a.baseScale, (Vec3{1, 1, 1}));
    a.TriggerFlash();
    a.TriggerPulse(3, 10);
    a.Tick(0.1f);
    a.ResetVisuals();
    EXPECT_EQ(a.flashTimer, 0);
    EXPECT_EQ(a.queuedPulses, 0);
}

TEST_F(AnimatedTextTest, ALabelWithoutARectangleNeitherPulsesNorTicks) {
    Text& bare = engine().CreateObject("Bare").AddComponent<Text>();
    bare.color = kBase;
    AnimatedText a(&bare, kFlash, 0.35f, 14, 0.12f, 14, 12);
    a.TriggerPulse(3, 10);
    EXPECT_EQ(a.queuedPulses, 0);
    a.TriggerFlash();
    // The timer starts even without a rectangle, but Tick then leaves the colour alone.
    EXPECT_GT(a.flashTimer, 0);
    a.Tick(0.1f);
    EXPECT_EQ(bare.color, kBase);
}

TEST_F(AnimatedTextTest, TheFlashPeaksAtMidFlashAndEndsOnTheBaseColour) {
    AnimatedText a = Make();
    a.TriggerFlash();
    a.Tick(0.0875f);  // a quarter: sin(π/4) of the way
    // The weight is sin(π × elapsed / 0.35): 0.707 here, so red goes from 0.2 to about 0.77. At
    // half time it is 1 and at the end 0.
    Color quarter = kBase + (kFlash - kBase) * std::sin(kPi / 4);
    ExpectColor(text_->color, quarter);
    a.Tick(0.0875f);
    ExpectColor(text_->color, kFlash);
    a.Tick(0.175f);
    ExpectColor(text_->color, kBase);
    EXPECT_LE(a.flashTimer, 0);
}

TEST_F(AnimatedTextTest, ATriggerDuringAFlashRestartsIt) {
    AnimatedText a = Make();
    a.TriggerFlash();
    // Leaves 0.05 s on the timer; the new trigger must set it to 0.35, not add up to 0.40.
    a.Tick(0.3f);
    a.TriggerFlash();
    EXPECT_FLOAT_EQ(a.flashTimer, 0.35f);
}

TEST_F(AnimatedTextTest, WithoutAFlashTheColourEasesBackAndSnaps) {
    AnimatedText a = Make();
    text_->color = {1, 1, 1, 1};
    a.Tick(0.05f);  // 0.7 of the way back
    ExpectColor(text_->color, Color{1, 1, 1, 1} + (kBase - Color{1, 1, 1, 1}) * 0.7f);
    // The channels start 0.8 + 0.6 + 0.4 = 1.8 away and each tick leaves 0.3 of that: 0.0146 after
    // four ticks, 0.0044 after five.
    for (int i = 0; i < 3; ++i) a.Tick(0.05f);
    EXPECT_NE(text_->color, kBase);  // 0.0146 off in total
    a.Tick(0.05f);                   // under 0.01: exactly the base colour
    EXPECT_EQ(text_->color, kBase);
}

TEST_F(AnimatedTextTest, OneBeatGrowsThenShrinksByThePulseScale) {
    AnimatedText a = Make();
    a.TriggerPulse(1, kPi);  // half a turn per second: one beat in 2 s
    // The phase is π/2, where the sine peaks; one more second brings it to 3π/2, the trough.
    a.Tick(0.5f);
    ExpectScale(scale(), 1.12f);
    a.Tick(1.0f);
    ExpectScale(scale(), 0.88f);
    EXPECT_TRUE(a.isPulsing);
    a.Tick(0.6f);  // past the end of the beat
    EXPECT_FALSE(a.isPulsing);
    EXPECT_EQ(a.queuedPulses, 0);
    EXPECT_EQ(a.pulseSpeed, 0);
}

TEST_F(AnimatedTextTest, BeatsAddUpToTheCapAndNeverSlowDown) {
    AnimatedText a = Make(12);
    a.TriggerPulse(0, 3);  // at least one beat
    EXPECT_EQ(a.queuedPulses, 1);
    a.TriggerPulse(6, 12);
    // Advances 1.2 rad, less than a full beat, so the phase is not zero and no beat has been used
    // up.
    a.Tick(0.1f);
    float phase = a.pulsePhase;
    a.TriggerPulse(6, 5);
    a.TriggerPulse(6, 5);
    // 1 + 6 + 6 + 6 would be 19 beats; the cap holds it at 12.
    EXPECT_EQ(a.queuedPulses, 12);
    EXPECT_EQ(a.pulseSpeed, 12);
    EXPECT_EQ(a.pulsePhase, phase);  // a running sequence keeps its phase
}

TEST_F(AnimatedTextTest, IdleScaleEasesBackAndSnaps) {
    AnimatedText a = Make();
    text_->gameObject().SetLocalScale({3, 3, 3});
    // From 3 towards 2 leaves 0.3 of the distance: 2.3, which is 2 × 1.15.
    a.Tick(0.05f);  // 0.7 of the remaining distance
    ExpectScale(scale(), 1.15f);
    for (int i = 0; i < 10; ++i) a.Tick(0.05f);
    EXPECT_EQ(scale(), kScale);
}

TEST_F(AnimatedTextTest, ResetRestoresTheBaseAndDropsEverything) {
    AnimatedText a = Make();
    a.TriggerFlash();
    a.TriggerPulse(4, 8);
    // Moves colour and scale off the base first, so the reset has something to undo.
    a.Tick(0.1f);
    a.ResetVisuals();
    EXPECT_EQ(text_->color, kBase);
    EXPECT_EQ(scale(), kScale);
    EXPECT_EQ(a.flashTimer, 0);
    EXPECT_EQ(a.queuedPulses, 0);
    EXPECT_EQ(a.pulsePhase, 0);
    EXPECT_EQ(a.pulseSpeed, 0);
    EXPECT_FALSE(a.isPulsing);
}

TEST_F(AnimatedTextTest, ALabelDestroyedUnderTheAnimatorIsSkipped) {
    AnimatedText a = Make();
    a.TriggerPulse(2, 10);
    engine().Destroy(&text_->gameObject());
    // Beats are still queued, so Tick has work pending for a label that is gone.
    a.Tick(0.1f);
    a.TriggerFlash();
    a.ResetVisuals();
    EXPECT_EQ(a.flashTimer, 0);
}

}  // namespace
}  // namespace farm::test
