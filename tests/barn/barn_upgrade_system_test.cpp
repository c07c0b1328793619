/*
 * Launches a small farm scene and checks when the barn may be upgraded, what the upgrade takes and
 * what the panel, log and store show afterwards. Seeding comes first, since the components read
 * the wallet, the barn level, the animal count and the saw record from the preference store as
 * they start. A test then acts through the button, a direct call or a changed key, and reads the
 * result from the components and the widgets. The store outlives a launch, so a second run sees
 * what the first one saved. The last fixture leaves out the saw component, which makes the barn
 * read the repair record on its own.
 */
#include "barn/barn_upgrade_system.h"

#include <gtest/gtest.h>

#include "barn_fixture.h"
#include "platform/operations.h"

namespace farm::test {
namespace {

using Reason = BarnUpgradeSystem::BarnUpgradeBlockReason;
// Compared exactly, channel by channel: green marks a requirement that is met, red one that is
// not.
constexpr Color kValid{0, 1, 0, 1};
constexpr Color kInvalid{1, 0, 0, 1};

/// What an earlier run left: the wallet, the shop's animal count, the saw record, the level.
struct Save {
    // The defaults satisfy level 1, which asks 100 money, 10 wheat, 1 animal and a full repair, so
    // a case only has to name the values it changes.
    float money = 150;
    int wheat = 15;
    int animals = 1;
    // An amount, not a fraction: 0.75 at level 2, whose target is 1.5, is half a repair.
    float fill = 1;  ///< for level `fillLevel`
    int fillLevel = 1;
    int level = 0;  ///< 0: not stored
};

class BarnUpgrade : public BarnTest {
  protected:
    // Seeds the store through the callback of `Run`, so the values are in place when the scene's
    // components load. May be called again in one test; the keys it writes then replace the
    // earlier ones.
    void Launch(Save s, Options options = {.saw = true, .barn = true}) {
        Run(options, [s](PreferenceStore& p) {
            p.SetFloat("Money", s.money);
            p.SetInt("Wheat", s.wheat);
            p.SetInt("AnimalPurchaseSystem.UnlockedCount", s.animals);
            // The values are version, barn level, fill and gold saw end in UTC ticks; an end of 0
            // means no gold saw time is stored.
            p.SetString("SawMiniGame_Save_State", SerializeSawState({1, s.fillLevel, s.fill, 0}));
            // With 0 the key is left as it is, not deleted: a level stored by an earlier launch of
            // the same test still counts.
            if (s.level) p.SetInt("BarnUpgradeSystem_BarnLevel", s.level);
        });
    }
    // Looked up at each call, so a test that launches twice holds no button from its first scene.
    Button& button() { return *Object("Barn/UpgradeButton").GetComponent<Button>(); }
    Color color(const char* path) { return image(path).color; }
};

// One save with the outcome it must give. The reason names a single obstacle, while each of the
// three colours judges its own row, so several rows can be red under one reason.
struct BlockCase {
    const char* name;
    Save save;
    Reason reason;
    bool buttonOn;
    bool moneyMet, wheatMet, animalsMet;
};

class BarnBlock : public BarnUpgrade, public ::testing::WithParamInterface<BlockCase> {};

// Checks the panel for every case and then, for the blocked ones, that calling the upgrade
// directly is refused too. The direct call matters because it goes round the button, which is
// already switched off in those cases.
TEST_P(BarnBlock, ReasonRowsAndButton) {
    const BlockCase& c = GetParam();
    Launch(c.save);
    EXPECT_EQ(barn().GetUpgradeBlockReason(), c.reason);
    EXPECT_EQ(button().interactable, c.buttonOn);
    EXPECT_EQ(color("Barn/MoneyState"), c.moneyMet ? kValid : kInvalid);
    EXPECT_EQ(color("Barn/WheatState"), c.wheatMet ? kValid : kInvalid);
    EXPECT_EQ(color("Barn/AnimalsState"), c.animalsMet ? kValid : kInvalid);
    EXPECT_EQ(text("Barn/MoneyText").text, "100");
    EXPECT_EQ(text("Barn/WheatText").text, "10");
    EXPECT_EQ(text("Barn/AnimalsText").text, "1");
    if (c.reason == Reason::None) return;
    // A blocked upgrade takes nothing, keeps the level and says why.
    barn().UpgradeBarn();
    // The reason's numeric value is the index into the names, so the names have to stand in the
    // order of the enumerators, counted from 0.
    const std::string why(EnumNames<Reason>::names()[static_cast<size_t>(c.reason)]);
    EXPECT_TRUE(engine().log().Contains(
        LogLevel::Info, "BarnUpgradeSystem: the barn stays at level 1: " + why + "."));
    EXPECT_EQ(barn().CurrentBarnLevel(), 1);
    EXPECT_FLOAT_EQ(wallet().Money(), c.save.money);
    EXPECT_EQ(wallet().Wheat(), c.save.wheat);
    // `Launch` stored no level for these cases, so a key found here could only have been written
    // by the refused upgrade.
    EXPECT_FALSE(prefs().HasKey("BarnUpgradeSystem_BarnLevel"));
}

// Amounts equal to the requirement pass: 100, 10 and 1 are enough, 99 money or 9 wheat is not.
// With 99, 9 and 0 all three rows fail and money is the reason given. The repair has a small
// tolerance: 0.99995 of 1 passes, 0.999 does not. A fill belongs to its level, so a fill of 1
// recorded for level 2 counts for nothing at level 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, BarnBlock,
    ::testing::Values(
        BlockCase{"AllMet", {}, Reason::None, true, true, true, true},
        BlockCase{"ExactAmounts", {100, 10, 1}, Reason::None, true, true, true, true},
        BlockCase{"Money", {99, 15, 1}, Reason::Money, false, false, true, true},
        BlockCase{"MoneyBeforeWheat", {99, 9, 0}, Reason::Money, false, false, false, false},
        BlockCase{"Wheat", {150, 9, 1}, Reason::Wheat, false, true, false, true},
        BlockCase{"Animals", {150, 15, 0}, Reason::Animals, false, true, true, false},
        BlockCase{
            "NegativeAnimalsReadAsZero", {150, 15, -4}, Reason::Animals, false, true, true, false},
        BlockCase{"Repair", {150, 15, 1, 0.5f}, Reason::Repair, false, true, true, true},
        BlockCase{
            "RepairClearlyShort", {150, 15, 1, 0.999f}, Reason::Repair, false, true, true, true},
        BlockCase{
            "RepairWithinTolerance", {150, 15, 1, 0.99995f}, Reason::None, true, true, true, true},
        BlockCase{
            "RepairOfAnotherLevel", {150, 15, 1, 1, 2}, Reason::Repair, false, true, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The default save meets every requirement, so the missing wallet is the only thing that can block
// here. The call must also come through without a wallet to spend from.
TEST_F(BarnUpgrade, WithoutAWalletNothingIsSpent) {
    Launch({}, {.saw = true, .barn = true, .wallet = false});
    EXPECT_EQ(barn().GetUpgradeBlockReason(), Reason::NoCurrencyStorage);
    EXPECT_EQ(color("Barn/MoneyState"), kInvalid);  // money reads as 0
    barn().UpgradeBarn();
    EXPECT_EQ(barn().CurrentBarnLevel(), 1);
}

// Follows one whole upgrade by the button: 150 - 100 leaves 50 money and 15 - 10 leaves 5 wheat,
// then level, record, saw and panel all move to level 2.
TEST_F(BarnUpgrade, UpgradeSpendsMovesOnAndResetsTheRepair) {
    Launch({});
    EXPECT_EQ(image("Barn/BarnImage").sprite->name, "barn_1");
    button().Click();
    EXPECT_EQ(barn().CurrentBarnLevel(), 2);
    EXPECT_EQ(prefs().GetInt("BarnUpgradeSystem_BarnLevel"), 2);
    EXPECT_FLOAT_EQ(wallet().Money(), 50);
    EXPECT_EQ(wallet().Wheat(), 5);
    // Compared as text, which pins the stored format itself: the order of the fields and the fill
    // written as 0.0.
    EXPECT_EQ(Record(), R"({"version":1,"barnLevel":2,"currentFill":0.0,"goldSawEndUtcTicks":0})");
    // The upgrade flushes the store itself; nothing waits for a later save.
    EXPECT_FALSE(prefs().IsDirty());
    // The saw follows, with the next level's target.
    EXPECT_EQ(saw().CurrentBarnLevel(), 2);
    EXPECT_FLOAT_EQ(saw().targetFill(), 1.5f);
    EXPECT_FLOAT_EQ(saw().currentFill(), 0);
    // The panel shows the next step.
    EXPECT_EQ(image("Barn/BarnImage").sprite->name, "barn_2");
    EXPECT_EQ(Object("Barn/BarnSprite").GetComponent<SpriteRenderer>()->sprite->name, "barn_2");
    EXPECT_FLOAT_EQ(image("Barn/RepairFill").fillAmount, 0);
    EXPECT_EQ(text("Barn/MoneyText").text, "200");
    EXPECT_EQ(text("Barn/WheatText").text, "20");
    EXPECT_EQ(text("Barn/AnimalsText").text, "2");
    // The 50 money left is short of the 200 the next step asks. Wheat, animals and repair are
    // short as well, but money is the reason reported.
    EXPECT_EQ(color("Barn/MoneyState"), kInvalid);
    EXPECT_FALSE(button().interactable);
    EXPECT_EQ(barn().GetUpgradeBlockReason(), Reason::Money);

    // No seed this time, so level 2 can only come from what the upgrade stored.
    Run({.saw = true, .barn = true});
    EXPECT_EQ(barn().CurrentBarnLevel(), 2);
    EXPECT_EQ(image("Barn/BarnImage").sprite->name, "barn_2");
}

// The row and the button judge rounded money, where 99.6 becomes 100, but the wallet spends the
// real amount and 99.6 does not cover 100. The refusal must come before any wheat is taken, or the
// player would pay half a price.
TEST_F(BarnUpgrade, MoneyThatRoundsUpPassesTheTestButCannotBeSpent) {
    Launch({99.6f, 15, 1});
    EXPECT_EQ(color("Barn/MoneyState"), kValid);
    EXPECT_TRUE(button().interactable);
    button().Click();
    EXPECT_TRUE(engine().log().Contains(LogLevel::Info,
                                        "BarnUpgradeSystem: the barn stays at level 1: Money."));
    EXPECT_EQ(barn().CurrentBarnLevel(), 1);
    EXPECT_FLOAT_EQ(wallet().Money(), 99.6f);
    EXPECT_EQ(wallet().Wheat(), 15);
}

// A float wallet cannot hold every difference. Below 2^26, 67108864 - 50 rounds to 67108816, which
// is 48 less, so that payment is refused; a price of 48 lands exactly on a float and goes through.
TEST_F(BarnUpgrade, TheUpgradeTakesThePriceWholeOrNothingAtAll) {
    struct Case {
        float money;
        int moneyRequired;
        bool upgraded;
        float moneyAfter;
    } cases[] = {
        {100.7f, 100, true, 100.7f - 100},
        // 2^26: the float steps by 4 below it, so 50 would leave after taking 48.
        {67108864.0f, 50, false, 67108864.0f},
        {67108864.0f, 48, true, 67108816.0f},
        // 2^60: the price would vanish in the rounding.
        {1152921504606846976.0f, 50, false, 1152921504606846976.0f},
    };
    for (const Case& c : cases) {
        const int required = c.moneyRequired;
        // The hook is applied by the following `Launch`, so it has to be set before it. It holds
        // its own copy of the price.
        configureBarn = [required](BarnUpgradeSystem& b) { b.levels[0].moneyRequired = required; };
        // The save's level 0 writes no key, so without this a case after a successful one would
        // start at level 2.
        prefs().DeleteKey("BarnUpgradeSystem_BarnLevel");  // the last case's upgrade
        prefs().Flush();
        Launch({c.money, 15, 1});
        ASSERT_TRUE(button().interactable) << c.money;
        button().Click();
        EXPECT_EQ(barn().CurrentBarnLevel(), c.upgraded ? 2 : 1) << c.money;
        // Exact on purpose: `EXPECT_FLOAT_EQ` accepts 4 float steps, which at this size is a
        // difference of up to 16 money.
        EXPECT_EQ(wallet().Money(), c.moneyAfter) << c.money;
        EXPECT_EQ(wallet().Wheat(), c.upgraded ? 5 : 15) << c.money;
        // Checked both ways. The third case expects no warning although the second logged one, so
        // each launch has to begin with an empty log.
        EXPECT_EQ(engine().log().Contains(LogLevel::Warning, "CurrencyStorage: refused"),
                  !c.upgraded)
            << c.money;
        if (!c.upgraded) {
            EXPECT_TRUE(engine().log().Contains(
                LogLevel::Info, "BarnUpgradeSystem: the barn stays at level 1: Money."));
            EXPECT_FALSE(prefs().HasKey("BarnUpgradeSystem_BarnLevel"));
        }
    }
}

// Level 1 asks for nothing here, so 0 animals are enough and a price of 0 must go through without
// changing the wallet. The repair is still asked for and is met by the default fill.
TEST_F(BarnUpgrade, ZeroRequirementsLeaveTheWalletAlone) {
    configureBarn = [](BarnUpgradeSystem& b) { b.levels[0] = {0, 0, 0, MakeSprite("barn_1")}; };
    Launch({7, 3, 0});
    barn().UpgradeBarn();
    EXPECT_EQ(barn().CurrentBarnLevel(), 2);
    EXPECT_FLOAT_EQ(wallet().Money(), 7);
    EXPECT_EQ(wallet().Wheat(), 3);
}

// The wallet is rich but the stored fill is 0. At the top level the record no longer matters: the
// bar shows full, the rows turn green, and the reason is the missing next level, not the repair.
TEST_F(BarnUpgrade, TopLevelShowsMax) {
    Launch({1000, 100, 5, 0, 3, 3});
    EXPECT_EQ(barn().CurrentBarnLevel(), 3);
    for (const char* row : {"Barn/MoneyText", "Barn/WheatText", "Barn/AnimalsText"})
        EXPECT_EQ(text(row).text, "MAX");
    for (const char* row : {"Barn/MoneyState", "Barn/WheatState", "Barn/AnimalsState"})
        EXPECT_EQ(color(row), kValid);
    EXPECT_FLOAT_EQ(image("Barn/RepairFill").fillAmount, 1);
    EXPECT_FALSE(button().interactable);
    EXPECT_EQ(barn().GetUpgradeBlockReason(), Reason::NoNextLevel);
    barn().UpgradeBarn();
    EXPECT_EQ(barn().CurrentBarnLevel(), 3);
    EXPECT_FLOAT_EQ(wallet().Money(), 1000);
}

// Both ends are covered: 9 becomes 3 and -2 becomes 1. The clamp applies to the level in use and
// leaves the stored number alone.
TEST_F(BarnUpgrade, StoredLevelOutOfRangeIsClampedWithAWarning) {
    Launch({.level = 9});
    EXPECT_EQ(barn().CurrentBarnLevel(), 3);
    EXPECT_EQ(prefs().GetInt("BarnUpgradeSystem_BarnLevel"), 9);  // not rewritten by reading
    EXPECT_TRUE(engine().log().Contains(
        LogLevel::Warning, "BarnUpgradeSystem: the stored barn level 9 is outside 1..3"));
    Launch({.level = -2});
    EXPECT_EQ(barn().CurrentBarnLevel(), 1);
}

// An empty list would give a top level of 0; it counts as 1 instead, so the stored 4 is clamped to
// 1 and the panel behaves as at the top level.
TEST_F(BarnUpgrade, EmptyLevelListIsOneLevelWithNothingNext) {
    configureBarn = [](BarnUpgradeSystem& b) { b.levels.clear(); };
    Launch({.level = 4});
    EXPECT_EQ(barn().CurrentBarnLevel(), 1);
    EXPECT_EQ(barn().MaxBarnLevel(), 1);
    EXPECT_EQ(barn().GetUpgradeBlockReason(), Reason::NoNextLevel);
    EXPECT_EQ(text("Barn/MoneyText").text, "MAX");
}

// Only the key changes and nothing calls the barn, so it has to notice the new count by itself on
// the next frame.
TEST_F(BarnUpgrade, AnimalCountChangedByTheShopShowsWithinAFrame) {
    Launch({150, 15, 0});
    EXPECT_EQ(color("Barn/AnimalsState"), kInvalid);
    EXPECT_FALSE(button().interactable);
    prefs().SetInt("AnimalPurchaseSystem.UnlockedCount", 1);
    Frames(1);
    EXPECT_EQ(color("Barn/AnimalsState"), kValid);
    EXPECT_TRUE(button().interactable);
}

// 50 + 50 meets the requirement of 100 exactly.
TEST_F(BarnUpgrade, MoneyChangeShowsWithinAFrame) {
    Launch({50, 15, 1});
    EXPECT_EQ(color("Barn/MoneyState"), kInvalid);
    wallet().AddMoney(50);
    Frames(1);
    EXPECT_EQ(color("Barn/MoneyState"), kValid);
}

// 100 units of travel at 0.0024 each give 0.24 of a target of 1. The stroke from 250 to -250 alone
// is worth 1.2, more than what is missing, so the bar stops at 1.
TEST_F(BarnUpgrade, SawingShowsOnTheRepairBar) {
    Launch({150, 15, 1, 0});
    EXPECT_FLOAT_EQ(image("Barn/RepairFill").fillAmount, 0);
    Saw({100});
    EXPECT_NEAR(image("Barn/RepairFill").fillAmount, 0.24f, 1e-3f);
    Saw({250, -250});
    EXPECT_FLOAT_EQ(image("Barn/RepairFill").fillAmount, 1);
    EXPECT_TRUE(button().interactable);
}

TEST_F(BarnUpgrade, AnimalOperationsWriteTheShopsKey) {
    Launch({150, 15, 0});
    // A pointer to member lets one loop run all three operations, each with a single int.
    struct Step {
        void (BarnUpgradeSystem::*op)(int);
        int amount;
        int expected;
    };
    // The steps build on each other, so their order matters. Adding or removing a negative amount
    // changes nothing: 5 stays 5 and 3 stays 3. Removing 10 from 3 stops at 0, and setting -7
    // stores 0. Every step has to be flushed when it returns.
    for (Step s :
         {Step{&BarnUpgradeSystem::SetAnimals, 3, 3}, Step{&BarnUpgradeSystem::AddAnimals, 2, 5},
          Step{&BarnUpgradeSystem::AddAnimals, -4, 5},
          Step{&BarnUpgradeSystem::RemoveAnimals, 2, 3},
          Step{&BarnUpgradeSystem::RemoveAnimals, -1, 3},
          Step{&BarnUpgradeSystem::RemoveAnimals, 10, 0},
          Step{&BarnUpgradeSystem::SetAnimals, -7, 0}}) {
        (barn().*s.op)(s.amount);
        EXPECT_EQ(prefs().GetInt("AnimalPurchaseSystem.UnlockedCount"), s.expected);
        EXPECT_EQ(barn().CurrentAnimals(), s.expected);
        EXPECT_FALSE(prefs().IsDirty());
    }
    barn().SetAnimals(1);
    EXPECT_EQ(color("Barn/AnimalsState"), kValid);  // refreshed at once
}

// Calls the queries through the operation table, by name and with JSON in and out, and compares
// them with the launched state. Money, wheat and animals are ample for level 2, which leaves the
// repair as the reason; it arrives as its name, not as a number.
TEST_F(BarnUpgrade, ReadOnlyQueriesByNameReturnWhatTheComponentsRead) {
    Launch({1000, 100, 4, 0.75f, 2, 2});  // level 2 asks a fill of 1.5: half done
    const Operations& ops = engine().Get<Operations>();
    struct Query {
        const char* name;
        Component* target;
        Json expected;
    };
    const Query queries[] = {
        {"BarnUpgradeSystem.CurrentBarnLevel", &barn(), 2},
        {"BarnUpgradeSystem.MaxBarnLevel", &barn(), barn().MaxBarnLevel()},
        {"BarnUpgradeSystem.CurrentAnimals", &barn(), 4},
        {"BarnUpgradeSystem.GetUpgradeBlockReason", &barn(), "Repair"},
        {"SawMiniGame.CurrentBarnLevel", &saw(), 2},
        {"SawMiniGame.IsFullyRepaired", &saw(), false},
        {"SawMiniGame.GetNormalizedProgress", &saw(), 0.5},
    };
    for (const Query& q : queries) {
        const Operations::Entry* entry = ops.Find(q.name);
        ASSERT_NE(entry, nullptr) << q.name;
        Json result;
        std::string error;
        ASSERT_TRUE(Operations::Run(*entry, *q.target, Json::array(), result, error)) << error;
        EXPECT_EQ(result, q.expected) << q.name;
        // A surplus argument has to fail the call, not be dropped silently.
        EXPECT_FALSE(Operations::Run(*entry, *q.target, Json::array({1}), result, error))
            << q.name << " takes no argument";
    }
}

// Without a saw component the barn reads the saw record itself.
class BarnWithoutSaw : public BarnUpgrade {
  protected:
    static constexpr Options kNoSaw{.saw = false, .barn = true};
};

// The record's gold saw end lies 100 seconds ahead, so it is still running at the upgrade. Without
// a saw component the barn itself has to rewrite the record, changing level and fill and carrying
// that end over.
TEST_F(BarnWithoutSaw, ReadsTheRecordAndResetsItOnUpgrade) {
    const int64_t later = clock_->UtcNowTicks() + 100 * kTicksPerSecond;
    Run(kNoSaw, [later](PreferenceStore& p) {
        p.SetFloat("Money", 150);
        p.SetInt("Wheat", 15);
        p.SetInt("AnimalPurchaseSystem.UnlockedCount", 1);
        p.SetString("SawMiniGame_Save_State", SerializeSawState({1, 1, 1, later}));
    });
    EXPECT_EQ(barn().GetUpgradeBlockReason(), Reason::None);
    barn().UpgradeBarn();
    EXPECT_EQ(barn().CurrentBarnLevel(), 2);
    // The gold saw end is kept; the new level starts from nothing.
    EXPECT_EQ(Record(), SerializeSawState({1, 2, 0, later}));
    EXPECT_FLOAT_EQ(image("Barn/RepairFill").fillAmount, 0);

    // The level-2 target of the config is 1.5.
    prefs().SetString("SawMiniGame_Save_State", SerializeSawState({1, 2, 0.75f, 0}));
    Frames(1);
    EXPECT_FLOAT_EQ(image("Barn/RepairFill").fillAmount, 0.5f);
    prefs().SetString("SawMiniGame_Save_State", SerializeSawState({1, 2, 1.4999f, 0}));
    Frames(1);
    EXPECT_EQ(barn().GetUpgradeBlockReason(), Reason::Money);  // the repair counts as done
}

// Converting the older keys is the saw's work. The barn may use them, 0.5 of 1 here, but must
// leave them for the saw to convert, even after several frames of reading.
TEST_F(BarnWithoutSaw, ReadsOlderKeysWithoutDeletingThem) {
    Run(kNoSaw, [](PreferenceStore& p) {
        p.SetFloat("Money", 150);
        p.SetInt("Wheat", 15);
        p.SetInt("AnimalPurchaseSystem.UnlockedCount", 1);
        p.SetInt("SawMiniGame_Save_BarnLevel", 1);
        p.SetFloat("SawMiniGame_Save_CurrentFill", 0.5f);
    });
    EXPECT_FLOAT_EQ(image("Barn/RepairFill").fillAmount, 0.5f);
    EXPECT_EQ(barn().GetUpgradeBlockReason(), Reason::Repair);
    Frames(3);
    EXPECT_TRUE(prefs().HasKey("SawMiniGame_Save_BarnLevel"));
    EXPECT_TRUE(prefs().HasKey("SawMiniGame_Save_CurrentFill"));
    EXPECT_FALSE(prefs().HasKey("SawMiniGame_Save_State"));
}

// The barn keeps reading the record while frames pass, so a warning on each read would fill the
// log; ten frames may leave just one.
TEST_F(BarnWithoutSaw, UnreadableRecordCountsAsNoProgressAndWarnsOnce) {
    Run(kNoSaw, [](PreferenceStore& p) { p.SetString("SawMiniGame_Save_State", "garbage"); });
    Frames(10);
    EXPECT_FLOAT_EQ(image("Barn/RepairFill").fillAmount, 0);
    // Each comparison adds 0 or 1, so the sum is the number of matching lines.
    int warnings = 0;
    for (const LogLine& line : engine().log().Lines())
        warnings += line.text.find("BarnUpgradeSystem: the repair record") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

// On waking, the saw has to take level 2 from the barn before it judges the record. At level 1 it
// would treat the 0.5 as another level's fill and start from 0.
TEST_F(BarnUpgrade, SawOpenedLaterFollowsTheBarnLevel) {
    // The saw panel starts closed: its component wakes only when the player opens it.
    configureSaw = [this](SawMiniGame&) { Object("Canvas/Panel").SetActive(false); };
    Launch({150, 15, 1, 0.5f, 2, 2});
    Object("Canvas/Panel").SetActive(true);
    EXPECT_EQ(saw().CurrentBarnLevel(), 2);
    EXPECT_FLOAT_EQ(saw().currentFill(), 0.5f);
    EXPECT_NEAR(image("Barn/RepairFill").fillAmount, 0.5f / 1.5f, 1e-6f);
}

}  // namespace
}  // namespace farm::test
