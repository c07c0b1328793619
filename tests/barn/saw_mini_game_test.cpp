/*
 * Plays the saw mini game by pointer and checks the fill it earns, what is stored and when, and
 * what the panel shows. A press on the saw starts a drag, moves set a place the saw eases to over
 * several frames, and the distance it really travels adds fill up to the level's target. The fill
 * is saved in one record together with its barn level, and progress loads only for that level. The
 * fixture has already launched a scene when a test begins; a test that needs other settings or
 * stored values sets them and calls `Run` again.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "barn_fixture.h"

namespace farm::test {
namespace {

// The gold saw's fill per unit of travel with the defaults: 3 × 0.0008.
constexpr float kFillPerUnit = 0.0024f;

using SawGame = BarnTest;

// Travel counts in both directions: 100 to the right and 200 back make 300 units, or 0.72 of the
// target of 1, so the level is not complete yet.
TEST_F(SawGame, DraggingTheSawFillsByItsTravelAndFlushesOnRelease) {
    Down(kSawScreen);
    EXPECT_TRUE(saw().dragging());
    MoveTo({kSawScreen.x + 100, kSawScreen.y});
    EXPECT_NEAR(saw().SawPosition().x, 100, 0.01f);
    EXPECT_NEAR(saw().currentFill(), 100 * kFillPerUnit, 1e-4f);
    // Written while sawing, flushed only at the release.
    EXPECT_EQ(Record(), SerializeSawState({1, 1, saw().currentFill(), 0}));
    EXPECT_TRUE(prefs().IsDirty());
    MoveTo({kSawScreen.x - 100, kSawScreen.y});
    EXPECT_NEAR(saw().currentFill(), 300 * kFillPerUnit, 1e-3f);
    Up({kSawScreen.x - 100, kSawScreen.y});
    EXPECT_FALSE(saw().dragging());
    EXPECT_FALSE(prefs().IsDirty());
    // The bar equals the fill only because level 1's target is 1.
    EXPECT_FLOAT_EQ(image("Canvas/Panel/Fill").fillAmount, saw().currentFill());
    EXPECT_TRUE(active("Canvas/Panel/NotCompleted"));
    EXPECT_FALSE(active("Canvas/Panel/Completed"));

    const float fill = saw().currentFill();
    // A launch without a seed shows that the fill comes back from the store.
    Run();
    EXPECT_FLOAT_EQ(saw().currentFill(), fill);
}

/// Level 1 needs far more fill than one test drags.
void LongRepair(SawMiniGame& s) {
    auto config = std::make_shared<SawMiniGameConfig>();
    // At 0.0024 a unit, 100 takes more than 41,000 units of travel, so the target never caps the
    // fill in tests that use this.
    config->fillTargetsByBarnLevel = {{1, 100}};
    s.config = config;
}

TEST_F(SawGame, TravelStopsAtTheReachAndOnlyThatCounts) {
    // The hook works on a saw being set up, so the scene has to be launched again after it is set.
    configureSaw = LongRepair;
    Run();
    Down(kSawScreen);
    // The pointer asks for 900 but the saw stops at 250, worth 0.6. The way back to -250 adds 500
    // units, which makes 750 in all and a fill of 1.8; the default target of 1 would have cut that
    // short.
    MoveTo({kSawScreen.x + 900, kSawScreen.y + 300});
    EXPECT_NEAR(saw().SawPosition().x, 250, 0.01f);
    EXPECT_FLOAT_EQ(saw().SawPosition().y, 0);  // the saw keeps to the plank
    EXPECT_NEAR(saw().currentFill(), 250 * kFillPerUnit, 1e-3f);
    MoveTo({kSawScreen.x - 900, kSawScreen.y});
    EXPECT_NEAR(saw().SawPosition().x, -250, 0.01f);
    EXPECT_NEAR(saw().currentFill(), 750 * kFillPerUnit, 1e-3f);
    Up({kSawScreen.x - 900, kSawScreen.y});
}

TEST_F(SawGame, ReleaseStopsTheSawWhereItIs) {
    Down(kSawScreen);
    // `MoveTo` gives the saw time to arrive. This test needs it still on its way, so it sends the
    // bare event and runs three frames.
    input().PointerMove(Input::kMouseId, {kSawScreen.x + 200, kSawScreen.y});
    Frames(3);
    Up({kSawScreen.x + 200, kSawScreen.y});
    const float stopped = saw().SawPosition().x;
    EXPECT_GT(stopped, 10);
    EXPECT_LT(stopped, 150);
    const float fill = saw().currentFill();
    // If the release left the old target in place, the saw would go on to 200 during these frames
    // and earn fill with nobody holding it.
    Frames(60);
    EXPECT_FLOAT_EQ(saw().SawPosition().x, stopped);
    EXPECT_FLOAT_EQ(saw().currentFill(), fill);
}

// The press decides who holds the saw. One that starts beside it cannot pick it up later by moving
// nearer.
TEST_F(SawGame, MovingWithoutHoldingTheSawDoesNothing) {
    Down({kSawScreen.x + 400, kSawScreen.y + 200});  // beside the saw
    MoveTo({kSawScreen.x + 100, kSawScreen.y});
    EXPECT_FALSE(saw().dragging());
    EXPECT_FLOAT_EQ(saw().currentFill(), 0);
    EXPECT_FLOAT_EQ(saw().SawPosition().x, 0);
}

TEST_F(SawGame, CompletingTheLevelStopsTheFill) {
    // Level 1 needs 1.0: about 417 units of travel.
    Down(kSawScreen);
    // The first stroke is worth 0.6. The second reaches 1 after about 167 more units, near x = 83,
    // and the rest of its way to -250 adds nothing.
    MoveTo({kSawScreen.x + 250, kSawScreen.y});
    MoveTo({kSawScreen.x - 250, kSawScreen.y});
    EXPECT_TRUE(saw().IsFullyRepaired());
    EXPECT_FLOAT_EQ(saw().currentFill(), 1);
    EXPECT_TRUE(active("Canvas/Panel/Completed"));
    EXPECT_FALSE(active("Canvas/Panel/NotCompleted"));
    // The saw eases to its last target and stays there; the fill stays at the target.
    MoveTo({kSawScreen.x + 250, kSawScreen.y});
    EXPECT_NEAR(saw().SawPosition().x, -250, 0.01f);
    EXPECT_FLOAT_EQ(saw().currentFill(), 1);
    Up({kSawScreen.x + 250, kSawScreen.y});
    EXPECT_EQ(Record(), R"({"version":1,"barnLevel":1,"currentFill":1.0,"goldSawEndUtcTicks":0})");

    // A touch on a completed saw does nothing.
    Down({kSawScreen.x - 250, kSawScreen.y});
    EXPECT_FALSE(saw().dragging());
    MoveTo(kSawScreen);
    EXPECT_NEAR(saw().SawPosition().x, -250, 0.01f);
    Up(kSawScreen);
}

// The three older keys become one record and are then deleted. The store is flushed as part of
// this, so the next launch finds just the record.
TEST_F(SawGame, ConvertsOlderKeysOnceAndDeletesThem) {
    Run({}, [](PreferenceStore& p) {
        p.SetInt("SawMiniGame_Save_BarnLevel", 1);
        p.SetFloat("SawMiniGame_Save_CurrentFill", 0.4f);
        p.SetString("SawMiniGame_Save_GoldSawTicks", "0");
    });
    EXPECT_FLOAT_EQ(saw().currentFill(), 0.4f);
    // The fill has to appear as 0.4 and not as the longer digits a float gives when it is widened
    // to double.
    EXPECT_EQ(Record(), R"({"version":1,"barnLevel":1,"currentFill":0.4,"goldSawEndUtcTicks":0})");
    EXPECT_FALSE(prefs().HasKey("SawMiniGame_Save_BarnLevel"));
    EXPECT_FALSE(prefs().HasKey("SawMiniGame_Save_CurrentFill"));
    EXPECT_FALSE(prefs().HasKey("SawMiniGame_Save_GoldSawTicks"));
    EXPECT_FALSE(prefs().IsDirty());

    Run();
    EXPECT_FLOAT_EQ(saw().currentFill(), 0.4f);
}

// The record wins over the older keys, 0.7 over 0.2. Keys that were not used for loading are not
// deleted either.
TEST_F(SawGame, OlderKeysStayWhenAJsonRecordExists) {
    Run({}, [](PreferenceStore& p) {
        p.SetString("SawMiniGame_Save_State", SerializeSawState({1, 1, 0.7f, 0}));
        p.SetInt("SawMiniGame_Save_BarnLevel", 1);
        p.SetFloat("SawMiniGame_Save_CurrentFill", 0.2f);
        p.SetString("SawMiniGame_Save_GoldSawTicks", "0");
    });
    EXPECT_FLOAT_EQ(saw().currentFill(), 0.7f);
    EXPECT_EQ(prefs().GetInt("SawMiniGame_Save_BarnLevel"), 1);
    EXPECT_FLOAT_EQ(prefs().GetFloat("SawMiniGame_Save_CurrentFill"), 0.2f);
    EXPECT_TRUE(prefs().HasKey("SawMiniGame_Save_GoldSawTicks"));
}

// A record that cannot be parsed must not hide older keys that can. Their 0.3 is loaded, the bad
// record is overwritten by the converted one, and the log keeps a warning.
TEST_F(SawGame, CorruptRecordFallsBackToTheOlderKeysAndIsReplaced) {
    Run({}, [](PreferenceStore& p) {
        p.SetString("SawMiniGame_Save_State", "not json");
        p.SetInt("SawMiniGame_Save_BarnLevel", 1);
        p.SetFloat("SawMiniGame_Save_CurrentFill", 0.3f);
    });
    EXPECT_FLOAT_EQ(saw().currentFill(), 0.3f);
    EXPECT_EQ(Record(), SerializeSawState({1, 1, 0.3f, 0}));
    EXPECT_FALSE(prefs().HasKey("SawMiniGame_Save_BarnLevel"));
    EXPECT_TRUE(engine().log().Contains(LogLevel::Warning, "SawMiniGame: the repair record"));
}

// Loading alone never writes over the unreadable text; the first real progress does.
TEST_F(SawGame, CorruptRecordAloneStartsFromZeroAndTheFirstChangeReplacesIt) {
    Run({}, [](PreferenceStore& p) { p.SetString("SawMiniGame_Save_State", "{\"barnLevel\":"); });
    EXPECT_FLOAT_EQ(saw().currentFill(), 0);
    EXPECT_EQ(Record(), "{\"barnLevel\":");  // nothing changed yet
    Saw({50});
    EXPECT_EQ(Record(), SerializeSawState({1, 1, saw().currentFill(), 0}));
}

// The records are raw text rather than serialized states, so a case can leave out fields such as
// the version or the gold saw end.
struct Stored {
    const char* name;
    const char* record;
    float fill;
};

class SawGameStored : public BarnTest, public ::testing::WithParamInterface<Stored> {};

// The bar is checked beside the fill, so a value outside the range must be corrected before it is
// shown.
TEST_P(SawGameStored, LoadsTheFillOfItsOwnLevelOnly) {
    const Stored& c = GetParam();
    Run({}, [&](PreferenceStore& p) { p.SetString("SawMiniGame_Save_State", c.record); });
    EXPECT_FLOAT_EQ(saw().currentFill(), c.fill);
    EXPECT_FLOAT_EQ(image("Canvas/Panel/Fill").fillAmount, c.fill);  // level 1's target is 1
}

// A fill outside the range is clamped to the target or to 0: 7 loads as 1 and -1 as 0. Records for
// level 2 or level 0 do not belong to level 1 and load as 0, however good their fill.
INSTANTIATE_TEST_SUITE_P(
    Cases, SawGameStored,
    ::testing::Values(Stored{"SameLevel", R"({"version":1,"barnLevel":1,"currentFill":0.6})", 0.6f},
                      Stored{"OtherLevel", R"({"version":1,"barnLevel":2,"currentFill":0.6})", 0},
                      Stored{"AboveTarget", R"({"barnLevel":1,"currentFill":7})", 1},
                      Stored{"Negative", R"({"barnLevel":1,"currentFill":-1})", 0},
                      Stored{"LevelZero", R"({"barnLevel":0,"currentFill":0.5})", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The end is judged against the clock at loading. One that passed 10 ticks ago is dropped, and the
// next save writes the 0.
TEST_F(SawGame, GoldSawEndInThePastLoadsAsZeroOneInTheFutureIsKept) {
    const int64_t now = clock_->UtcNowTicks();
    Run({}, [&](PreferenceStore& p) {
        p.SetString("SawMiniGame_Save_State", SerializeSawState({1, 1, 0.5f, now - 10}));
    });
    EXPECT_EQ(saw().goldSawEndUtcTicks(), 0);
    Saw({20});
    // The closing brace in the search makes 0 the whole value and the last field.
    EXPECT_NE(Record().find("\"goldSawEndUtcTicks\":0}"), std::string::npos);

    // An hour ahead, so it is still in the future after the frames that the sawing takes.
    const int64_t later = clock_->UtcNowTicks() + 3600 * kTicksPerSecond;
    Run({}, [&](PreferenceStore& p) {
        p.SetString("SawMiniGame_Save_State", SerializeSawState({1, 1, 0.5f, later}));
    });
    EXPECT_EQ(saw().goldSawEndUtcTicks(), later);
    Saw({20});
    EXPECT_EQ(Record(), SerializeSawState({1, 1, saw().currentFill(), later}));
}

TEST_F(SawGame, SawdustIsCappedAndPooled) {
    configureSaw = LongRepair;
    Run();
    Down(kSawScreen);
    // 250 units at one piece per 22 would make 11; a long drag makes far more steps than 20.
    for (int i = 0; i < 3; ++i) {
        // Three rounds cover up to 2,750 units, which at one piece per 22 would ask for 125
        // pieces, far beyond the cap.
        input().PointerMove(Input::kMouseId, {kSawScreen.x + 250, kSawScreen.y});
        Frames(20);
        input().PointerMove(Input::kMouseId, {kSawScreen.x - 250, kSawScreen.y});
        Frames(20);
    }
    EXPECT_EQ(saw().createdSawdustCount(), 20);
    EXPECT_LE(saw().activeSawdustCount(), 20u);
    GameObject& wood = Object("Canvas/Panel/Plank/Wood");
    // Pieces stay children of the wood while they wait in the pool, so this counts the active and
    // the idle ones together.
    EXPECT_EQ(wood.children().size(), 20u);
    MoveTo(kSawScreen);
    Up(kSawScreen);

    // Every piece fades out within its lifetime and goes back to the pool.
    Frames(130);
    EXPECT_EQ(saw().activeSawdustCount(), 0u);
    for (const auto& piece : wood.children()) EXPECT_FALSE(piece->activeSelf());

    // Pooled pieces come back; no new ones are made.
    Down(kSawScreen);
    MoveTo({kSawScreen.x + 100, kSawScreen.y}, 20);
    EXPECT_EQ(saw().createdSawdustCount(), 20);
    EXPECT_GT(saw().activeSawdustCount(), 0u);
    EXPECT_EQ(wood.children().size(), 20u);
    Up({kSawScreen.x + 100, kSawScreen.y});
}

// Looks at a piece in mid-flight: an alpha strictly between 0 and 1 means it is visible and
// already fading, and its size stays within 15 percent of normal.
TEST_F(SawGame, SawdustFliesFromTheWoodAndFades) {
    Down(kSawScreen);
    MoveTo({kSawScreen.x + 60, kSawScreen.y}, 20);
    ASSERT_GT(saw().activeSawdustCount(), 0u);
    GameObject& wood = Object("Canvas/Panel/Plank/Wood");
    const GameObject& piece = *wood.children().front();
    ASSERT_TRUE(piece.activeSelf());
    const float alpha = piece.GetComponent<CanvasGroup>()->alpha;
    EXPECT_GT(alpha, 0);
    EXPECT_LT(alpha, 1);
    const float scale = piece.localScale().x;
    EXPECT_GE(scale, 0.85f);
    EXPECT_LE(scale, 1.15f);
    Up({kSawScreen.x + 60, kSawScreen.y});
}

// Two swings in 4 s make 2 s each, so the first crest comes after a quarter of that, 0.5 s or 30
// frames. Only x swings; y keeps its resting value.
TEST_F(SawGame, HintSwingsUntilTheFirstTouch) {
    GameObject& hint = Object("Canvas/Panel/Hint");
    auto& rect = *hint.GetComponent<RectTransform>();
    ASSERT_TRUE(hint.activeSelf());
    Frames(30);  // the crest of the first of two swings in 4 s
    EXPECT_NEAR(rect.anchoredPosition.x, 70, 1);
    EXPECT_FLOAT_EQ(rect.anchoredPosition.y, -100);
    Down(kSawScreen);
    EXPECT_FALSE(hint.activeSelf());
    // The touch comes at the crest, so the hint has to be put back as well as hidden, or it would
    // keep the offset of 70.
    EXPECT_FLOAT_EQ(rect.anchoredPosition.x, 0);  // back at rest
    Up(kSawScreen);
}

TEST_F(SawGame, HintEndsAtRestAfterItsDuration) {
    GameObject& hint = Object("Canvas/Panel/Hint");
    // Four seconds at 60 frames each, with two more so that the end has surely been handled.
    Frames(4 * 60 + 2);
    EXPECT_FALSE(hint.activeSelf());
    EXPECT_FLOAT_EQ(hint.GetComponent<RectTransform>()->anchoredPosition.x, 0);
}

TEST_F(SawGame, GoldSawDisplayIsAlwaysOn) {
    EXPECT_EQ(image("Canvas/Panel/SawImage").sprite->name, "saw_gold");
    EXPECT_FALSE(active("Canvas/Panel/Reward"));
    EXPECT_FALSE(active("Canvas/Panel/TimerObject"));
    EXPECT_EQ(image("Canvas/Panel/State").color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(text("Canvas/Panel/Timer").text, "∞");
    EXPECT_FALSE(Object("Canvas/Panel/GoldButton").GetComponent<Button>()->interactable);
    // A text set from outside lasts until the next frame, when the display writes its own again.
    text("Canvas/Panel/Timer").text = "12:00";
    Frames(1);
    EXPECT_EQ(text("Canvas/Panel/Timer").text, "∞");
}

// No pointer is involved, so no release will flush the store later; the call has to do it.
TEST_F(SawGame, FillByOneTapCompletesAndSaves) {
    saw().FillByOneTap();
    EXPECT_TRUE(saw().IsFullyRepaired());
    EXPECT_TRUE(active("Canvas/Panel/Completed"));
    EXPECT_FALSE(active("Canvas/Panel/Hint"));
    EXPECT_EQ(Record(), SerializeSawState({1, 1, 1, 0}));
    EXPECT_FALSE(prefs().IsDirty());
}

// Resetting keeps a record, with a fill of 0, and brings the hint back. Clearing removes the
// record itself.
TEST_F(SawGame, ResetAndClear) {
    Saw({100});
    saw().ResetProgressForCurrentLevel();
    EXPECT_FLOAT_EQ(saw().currentFill(), 0);
    EXPECT_EQ(Record(), SerializeSawState({1, 1, 0, 0}));
    EXPECT_TRUE(active("Canvas/Panel/Hint"));

    Saw({100});
    // Left behind, such a key would be taken for old progress and converted at the next load.
    prefs().SetInt("SawMiniGame_Save_BarnLevel", 3);  // a stray older key goes too
    saw().ClearSavedProgress();
    EXPECT_FALSE(prefs().HasKey("SawMiniGame_Save_State"));
    EXPECT_FALSE(prefs().HasKey("SawMiniGame_Save_BarnLevel"));
    EXPECT_FLOAT_EQ(saw().currentFill(), 0);
    // Forgotten means the next save writes even an unchanged state.
    saw().SaveProgress(true);
    EXPECT_EQ(Record(), SerializeSawState({1, 1, 0, 0}));
}

TEST_F(SawGame, FollowsTheStoredBarnLevelWithoutABarn) {
    Run({}, [](PreferenceStore& p) {
        p.SetInt("BarnUpgradeSystem_BarnLevel", 2);
        p.SetString("SawMiniGame_Save_State", SerializeSawState({1, 2, 0.9f, 0}));
    });
    EXPECT_EQ(saw().CurrentBarnLevel(), 2);
    EXPECT_FLOAT_EQ(saw().targetFill(), 1.5f);
    EXPECT_FLOAT_EQ(saw().currentFill(), 0.9f);
    EXPECT_FLOAT_EQ(image("Canvas/Panel/Fill").fillAmount, 0.6f);

    prefs().SetInt("BarnUpgradeSystem_BarnLevel", 3);
    Frames(1);
    EXPECT_EQ(saw().CurrentBarnLevel(), 3);
    EXPECT_FLOAT_EQ(saw().targetFill(), 2.2f);
    EXPECT_FLOAT_EQ(saw().currentFill(), 0);
}

TEST_F(SawGame, SetBarnLevelAndReloadWithResetClearsThatLevel) {
    Run({}, [](PreferenceStore& p) {
        p.SetString("SawMiniGame_Save_State", SerializeSawState({1, 1, 0.9f, 0}));
    });
    // While this key is set, the saw takes its level from the store, which could overrule the
    // levels passed in below.
    saw().barnLevelSaveKey.clear();  // follow BarnLevel only
    // Without a reset the record for level 1 is simply loaded again; with one, the new level's
    // record is written with a fill of 0 and flushed at once.
    saw().SetBarnLevelAndReload(1, false);
    EXPECT_FLOAT_EQ(saw().currentFill(), 0.9f);
    saw().SetBarnLevelAndReload(4, true);
    EXPECT_EQ(saw().CurrentBarnLevel(), 4);
    EXPECT_FLOAT_EQ(saw().targetFill(), 3.0f);
    EXPECT_EQ(Record(), SerializeSawState({1, 4, 0, 0}));
    EXPECT_FALSE(prefs().IsDirty());
}

// The system may end an app in the background without further notice, so a drag still in progress
// has to be flushed at the pause and not at the release.
TEST_F(SawGame, SavesWhenTheAppGoesToTheBackground) {
    Down(kSawScreen);
    MoveTo({kSawScreen.x + 80, kSawScreen.y});
    EXPECT_TRUE(prefs().IsDirty());
    engine().SetPaused(true);
    EXPECT_FALSE(prefs().IsDirty());
}

// Closing stands in for the release: it ends the drag and flushes. The real release then arrives
// at a closed panel, and reopening must not take up the old drag or add fill.
TEST_F(SawGame, ClosingThePanelMidDragEndsTheDragAndSaves) {
    Down(kSawScreen);
    MoveTo({kSawScreen.x + 80, kSawScreen.y});
    Object("Canvas/Panel").SetActive(false);
    EXPECT_FALSE(saw().dragging());
    EXPECT_FALSE(prefs().IsDirty());
    const float fill = saw().currentFill();
    Up({kSawScreen.x + 80, kSawScreen.y});
    Object("Canvas/Panel").SetActive(true);
    Frames(30);
    EXPECT_FLOAT_EQ(saw().currentFill(), fill);
    // Reopened, the saw still keeps within reach of where it first rested.
    Down({kSawScreen.x + 80, kSawScreen.y});
    MoveTo({kSawScreen.x + 900, kSawScreen.y});
    // The saw was at 80 when the panel closed. Measuring the reach from there instead of from the
    // first resting place would let it go to 330.
    EXPECT_NEAR(saw().SawPosition().x, 250, 0.01f);
    Up({kSawScreen.x + 900, kSawScreen.y});
}

}  // namespace
}  // namespace farm::test
