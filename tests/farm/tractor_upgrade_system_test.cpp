/*
 * Checks the tractor's progress through its phases: what a purchase costs, when a phase ends, what
 * is saved and loaded, and what the panel shows. Phase n asks for n purchases in each of four
 * branches; completing them moves to the next phase and sets the branch levels back to 0. One
 * phase past the last marks the final state. Tests write saved values with Store or change the
 * default three phases through configure, both before Launch, since the tractor takes them in as
 * the scene loads. Buy calls the upgrade operations directly, so it also reaches branches whose
 * button is disabled.
 */
#include "farm/tractor_upgrade_system.h"

#include "tractor_fixture.h"

namespace farm::test {
namespace {

using T = TractorUpgradeSystem;

TEST_F(TractorTest, ThreePhasesNeedFourEightAndTwelvePurchasesThenStayFinal) {
    Launch();
    EXPECT_EQ(tractor().GetMaxTractorLevel(), 3);
    const int needs[] = {4, 8, 12};
    float spent = 0;
    for (int phase = 1; phase <= 3; ++phase) {
        ASSERT_EQ(tractor().tractorLevel, phase);
        EXPECT_EQ(tractor().GetNeedProgressForTractorLevel(phase), needs[phase - 1]);
        for (int round = 0; round < phase; ++round)
            for (int type = 0; type < 4; ++type) {
                // The price is read before buying, because the purchase that completes a phase
                // switches to the next price row. Read afterwards, the fourth purchase would count
                // 20 or more instead of 13.
                spent += tractor().GetUpgradePrice(type);
                Buy(type);
            }
    }
    // With three phases, level 4 means finished. It has no tractor or prices of its own, so the
    // name, harvest and growth time stay those of phase 3 and the price is 0.
    EXPECT_EQ(tractor().tractorLevel, 4);
    EXPECT_TRUE(tractor().IsFinalTractorLevel());
    EXPECT_EQ(tractor().tractorProgress, 0);
    // 4 × 10..13 + 8 × 20..23 + 12 × 30..33 = 46 + 172 + 378 in branch sums.
    EXPECT_EQ(spent, 46 + 2 * 86 + 3 * 126);
    EXPECT_FLOAT_EQ(wallet().Money(), 100000 - spent);

    for (const char* b : kBranches) {
        EXPECT_EQ(text(std::string(b) + "/Level").text, "MAX") << b;
        EXPECT_EQ(text(std::string(b) + "/Price").text, "MAX") << b;
        EXPECT_EQ(image(std::string(b) + "/Fill").fillAmount, 1) << b;
        EXPECT_FALSE(button(b).interactable) << b;
    }
    EXPECT_EQ(image("PhaseBar").fillAmount, 1);
    EXPECT_EQ(text("Name").text, "Champion");
    EXPECT_EQ(text("Bonus").text, "6");
    EXPECT_EQ(tractor().GetWheatPerHarvest(), 6);
    EXPECT_EQ(tractor().GetGrowTimeSeconds(), 30);
    EXPECT_EQ(tractor().GetUpgradePrice(0), 0);

    // A purchase in the final state does nothing.
    const float before = wallet().Money();
    Buy(0);
    EXPECT_EQ(wallet().Money(), before);
    EXPECT_EQ(Stored(T::TractorLevelKey), 4);
    for (const char* key :
         {T::MotorLevelKey, T::TiresLevelKey, T::GasolineLevelKey, T::RadiatorLevelKey})
        EXPECT_EQ(Stored(key), 0) << key;
}

// In phase 2 a branch is complete at level 2, while the phase bar counts all branches: 2 of 8,
// then 3 of 8 after the tires.
TEST_F(TractorTest, ABranchCompleteForThePhaseShowsMaxAndCannotBeBought) {
    Store(T::TractorLevelKey, 2);
    Store(T::MotorLevelKey, 2);
    Launch();
    ASSERT_EQ(tractor().tractorLevel, 2);
    EXPECT_EQ(tractor().motor.level, 2);
    EXPECT_FALSE(button("Motor").interactable);
    EXPECT_EQ(text("Motor/Level").text, "MAX");
    EXPECT_EQ(text("Motor/Price").text, "MAX");
    EXPECT_EQ(image("Motor/Fill").fillAmount, 1);
    EXPECT_TRUE(button("Tires").interactable);
    EXPECT_EQ(text("Tires/Level").text, "LVL 0/2");
    EXPECT_EQ(text("Tires/Price").text, "21");
    EXPECT_EQ(image("Tires/Fill").fillAmount, 0);
    EXPECT_FLOAT_EQ(image("PhaseBar").fillAmount, 0.25f);  // 2 of 8

    // The button is bypassed here, so the operation itself must refuse a completed branch and
    // leave the money alone.
    const float before = wallet().Money();
    Buy(0);
    EXPECT_EQ(tractor().motor.level, 2);
    EXPECT_EQ(wallet().Money(), before);

    Buy(1);
    EXPECT_EQ(text("Tires/Level").text, "LVL 1/2");
    EXPECT_FLOAT_EQ(image("Tires/Fill").fillAmount, 0.5f);
    EXPECT_FLOAT_EQ(image("PhaseBar").fillAmount, 3.0f / 8.0f);
    EXPECT_EQ(Stored(T::TiresLevelKey), 1);
    EXPECT_EQ(wallet().Money(), before - 21);
}

// The phase is held to 1..4, where 4 is the final state, and a branch level to 0..phase: a stored
// 5 in phase 2 becomes 2. In the final state branch levels become 0 whatever was stored.
TEST_F(TractorTest, StoredValuesOutOfRangeAreClampedOnLoad) {
    const struct {
        int storedPhase;
        int storedMotor;
        int phase;
        int motor;
    } cases[] = {{0, 0, 1, 0}, {-3, 0, 1, 0}, {99, 2, 4, 0},
                 {2, 5, 2, 2}, {2, -4, 2, 0}, {4, 3, 4, 0}};
    for (const auto& c : cases) {
        Store(T::TractorLevelKey, c.storedPhase);
        Store(T::MotorLevelKey, c.storedMotor);
        Launch();
        EXPECT_EQ(tractor().tractorLevel, c.phase) << "stored phase " << c.storedPhase;
        EXPECT_EQ(tractor().motor.level, c.motor) << "stored motor " << c.storedMotor;
    }
}

// A save can hold a finished phase that was not yet advanced. Loading has to complete the step,
// since no purchase is left in that phase to trigger it.
TEST_F(TractorTest, AStoredPhaseWithEveryBranchCompleteStartsInTheNextPhase) {
    Store(T::TractorLevelKey, 2);
    for (const char* key :
         {T::MotorLevelKey, T::TiresLevelKey, T::GasolineLevelKey, T::RadiatorLevelKey})
        Store(key, 2);
    Launch();
    EXPECT_EQ(tractor().tractorLevel, 3);
    EXPECT_EQ(tractor().tractorProgress, 0);
    EXPECT_EQ(tractor().motor.level, 0);
    EXPECT_EQ(text("Name").text, "Champion");
    EXPECT_EQ(text("Motor/Level").text, "LVL 0/3");
}

// With four tractors, level 4 is an ordinary phase and not the final state. Its prices come from
// the second and last row, 20 to 23. Branch numbers outside 0..3 cost 0.
TEST_F(TractorTest, PhasesPastThePriceRowsReuseTheLastRow) {
    configure = [](T& t) {
        t.tractorLevels.push_back({"Giant", "", "", 8, 20, NamedSprite("tractor_4")});
        t.phasePrices.resize(2);
    };
    Store(T::TractorLevelKey, 4);
    Launch();
    EXPECT_EQ(tractor().GetMaxTractorLevel(), 4);
    EXPECT_EQ(tractor().tractorLevel, 4);
    for (int type = 0; type < 4; ++type) EXPECT_EQ(tractor().GetUpgradePrice(type), 20 + type);
    EXPECT_EQ(tractor().GetUpgradePrice(4), 0);
    EXPECT_EQ(tractor().GetUpgradePrice(-1), 0);
    EXPECT_EQ(text("Name").text, "Giant");
}

// The number of phases is the larger of the two table sizes: one tractor and three price rows give
// three. Phases beyond the tractor list keep its last entry.
TEST_F(TractorTest, MoreTractorsThanPriceRowsOrTheOtherWayRoundCountTheLonger) {
    configure = [](T& t) { t.tractorLevels.resize(1); };
    Store(T::TractorLevelKey, 3);
    Launch();
    EXPECT_EQ(tractor().GetMaxTractorLevel(), 3);
    // Phase 3 shows the only tractor there is.
    EXPECT_EQ(text("Name").text, "Rusty");
    EXPECT_EQ(tractor().GetGrowTimeSeconds(), 60);
}

// A price of 0 means not for sale rather than free. With the other three branches bought, the
// phase stays at 3 of 4.
TEST_F(TractorTest, ABranchPricedZeroCanNeverBeBoughtSoItsPhaseNeverEnds) {
    configure = [](T& t) { t.phasePrices[0].gasoline = 0; };
    Launch();
    Buy(0);
    Buy(1);
    Buy(3);
    const float before = wallet().Money();
    Buy(2, 5);
    EXPECT_EQ(wallet().Money(), before);
    EXPECT_EQ(tractor().gasoline.level, 0);
    EXPECT_EQ(tractor().tractorLevel, 1);
    EXPECT_FLOAT_EQ(image("PhaseBar").fillAmount, 0.75f);
}

TEST_F(TractorTest, TooLittleMoneyOrNoWalletBuysNothing) {
    Launch(9.99f);
    Buy(0);
    EXPECT_EQ(tractor().motor.level, 0);
    EXPECT_FLOAT_EQ(wallet().Money(), 9.99f);
    // A refused purchase must not write progress either.
    EXPECT_FALSE(engine().prefs().HasKey(T::MotorLevelKey));

    configure = [](T& t) { t.currencyStorage.reset(); };
    Launch(0);
    // Dropped once more after the scene has woken, so the purchase meets no wallet whatever
    // happened to the reference during waking.
    tractor().currencyStorage.reset();
    Buy(0);
    EXPECT_EQ(tractor().motor.level, 0);
}

// Just below 2^26 neighbouring floats are 4 apart. Subtracting 10 gives 67108854, which rounds to
// 67108856, so the wallet would lose 8 and not 10. Such a payment is refused with a warning, and
// the branch must not rise without it.
TEST_F(TractorTest, APriceTheWalletWouldKeepPartOfBuysNothing) {
    Launch(67108864.0f);  // 2^26: the motor's 10 would take 8, the gasoline's 12 lands exactly
    Buy(0);
    EXPECT_EQ(tractor().motor.level, 0);
    EXPECT_EQ(wallet().Money(), 67108864.0f);
    EXPECT_TRUE(engine().log().Contains(LogLevel::Warning, "CurrencyStorage: refused"));
    Buy(2);
    EXPECT_EQ(tractor().gasoline.level, 1);
    EXPECT_EQ(wallet().Money(), 67108852.0f);
}

// The tractor reads the language while drawing and does not react to the change itself, so old
// texts remain until a purchase redraws the panel.
TEST_F(TractorTest, TextsTakeANewLanguageOnlyAtTheNextRedraw) {
    Store(GameSettingsUI::KeyLang, 2);  // Spanish
    Launch();
    EXPECT_EQ(text("Motor/Level").text, "NIV. 0/1");
    EXPECT_EQ(text("Name").text, "Oxidado");
    Buy(0);
    EXPECT_EQ(text("Motor/Level").text, "MÁX.");

    engine().prefs().SetInt(GameSettingsUI::KeyLang, 3);  // Portuguese, no event listened to
    EXPECT_EQ(text("Tires/Level").text, "NIV. 0/1");
    Buy(1);
    EXPECT_EQ(text("Tires/Level").text, "MÁX.");
    // "MÁX." is the same in Spanish and Portuguese, so the untouched gasoline label is what proves
    // the redraw used the new language.
    EXPECT_EQ(text("Gasoline/Level").text, "NÍV. 0/1");
    EXPECT_EQ(text("Name").text, "Enferrujado");
    Buy(2);
    Buy(3);  // phase 2's Portuguese name is blank: the English one shows
    EXPECT_EQ(text("Name").text, "Runner");
    EXPECT_EQ(text("Motor/Level").text, "NÍV. 0/2");
}

// Empty tables still leave one phase with usable values, so the plots do not receive a zero
// harvest or growth time. The price of 0 makes buying impossible.
TEST_F(TractorTest, WithoutTractorDataThePlotsGetOneWheatAndAMinute) {
    configure = [](T& t) {
        t.tractorLevels.clear();
        t.phasePrices.clear();
    };
    Launch();
    EXPECT_EQ(tractor().GetMaxTractorLevel(), 1);
    EXPECT_EQ(tractor().GetWheatPerHarvest(), 1);
    EXPECT_EQ(tractor().GetGrowTimeSeconds(), 60);
    EXPECT_EQ(text("Name").text, "");
    EXPECT_EQ(tractor().GetUpgradePrice(0), 0);
}

// The limits apply in the getters and not to the data: 0 wheat is returned as 1 and -5 s as 1,
// while the label prints the raw 0.
TEST_F(TractorTest, HarvestAndGrowthAreAtLeastOneWhileTheLabelShowsTheStoredValue) {
    configure = [](T& t) {
        t.tractorLevels[0].wheatPerHarvest = 0;
        t.tractorLevels[0].growTimeSeconds = -5;
    };
    Launch();
    EXPECT_EQ(tractor().GetWheatPerHarvest(), 1);
    EXPECT_EQ(tractor().GetWheatBonus(), 1);
    EXPECT_EQ(tractor().GetGrowTimeSeconds(), 1);
    EXPECT_EQ(text("Bonus").text, "0");
}

// Finished phases count in full although the branch level was reset. In phase 3 with motor level 1
// that is 1 + 2 + 1 = 4 purchases, times 2 per level = 8. The tires have 1 + 2 = 3 at the default
// of 1 each. A negative bonus per level or a null branch gives 0.
TEST_F(TractorTest, BranchBonusCountsPurchasesOverAllPhases) {
    configure = [](T& t) { t.motor.bonusPerLevel = 2; };
    Store(T::TractorLevelKey, 3);
    Store(T::MotorLevelKey, 1);
    Launch();
    EXPECT_EQ(tractor().GetTotalPurchasesForUpgrade(&tractor().motor), 1 + 2 + 1);
    EXPECT_EQ(tractor().GetUpgradeBonus(&tractor().motor), 8);
    EXPECT_EQ(tractor().GetUpgradeBonus(&tractor().tires), 3);
    EXPECT_EQ(tractor().GetUpgradeBonus(nullptr), 0);
    tractor().tires.bonusPerLevel = -1;
    EXPECT_EQ(tractor().GetUpgradeBonus(&tractor().tires), 0);
    EXPECT_EQ(tractor().GetTotalPurchasesAcrossAllBranches(), 4 + 3 * 3);

    // In the final state phase 3 counts as finished too: 1 + 2 + 3 = 6.
    Store(T::TractorLevelKey, 4);
    Launch();
    EXPECT_EQ(tractor().GetTotalPurchasesForUpgrade(&tractor().radiator), 6);
}

TEST_F(TractorTest, ThePictureFollowsThePhaseInTheWorldAndOnThePanel) {
    Launch();
    SpriteRenderer& world = *engine().Find("Tractor")->GetComponent<SpriteRenderer>();
    EXPECT_EQ(NameOf(world.sprite), "tractor_1");
    EXPECT_EQ(NameOf(image("Picture").sprite), "tractor_1");
    for (int type = 0; type < 4; ++type) Buy(type);
    EXPECT_EQ(NameOf(world.sprite), "tractor_2");
    EXPECT_EQ(NameOf(image("Picture").sprite), "tractor_2");
    EXPECT_EQ(text("Bonus").text, "4");
    // Within a phase the picture is not reapplied unless forced.
    world.sprite = nullptr;
    Buy(0);
    EXPECT_EQ(world.sprite, nullptr);
    // Forcing puts back the picture that an ordinary redraw skips while the phase is unchanged.
    tractor().Refresh(true);
    EXPECT_EQ(NameOf(world.sprite), "tractor_2");
}

TEST_F(TractorTest, PauseAndQuitSaveThePhaseAndLevels) {
    Launch();
    Buy(0);
    tractor().motor.level = 1;
    // The purchase has already saved both keys. Deleting them ensures that the values found
    // afterwards were written by the pause.
    engine().prefs().DeleteKey(T::TractorLevelKey);
    engine().prefs().DeleteKey(T::MotorLevelKey);
    engine().SetPaused(true);
    EXPECT_EQ(Stored(T::TractorLevelKey), 1);
    EXPECT_EQ(Stored(T::MotorLevelKey), 1);
    // Removed again, so that this time the quit has to save the phase before the next run loads
    // it.
    engine().prefs().DeleteKey(T::TractorLevelKey);
    engine().Quit();
    Launch();
    EXPECT_EQ(tractor().tractorLevel, 1);
    EXPECT_EQ(tractor().motor.level, 1);
}

// A name of spaces counts as blank, just like an empty one. Russian has no name field of its own
// and gets the English name.
TEST_F(TractorTest, LocalisedNamesFallBackToEnglishWhenBlank) {
    T::TractorData d{"Red", "  ", "", 1, 1, nullptr};
    using L = GameSettingsUI::GameLanguage;
    EXPECT_EQ(d.GetLocalizedName(L::Spanish), "Red");
    EXPECT_EQ(d.GetLocalizedName(L::Portuguese), "Red");
    EXPECT_EQ(d.GetLocalizedName(L::Russian), "Red");
    d.nameEs = "Rojo";
    d.namePt = "Vermelho";
    EXPECT_EQ(d.GetLocalizedName(L::Spanish), "Rojo");
    EXPECT_EQ(d.GetLocalizedName(L::Portuguese), "Vermelho");
    EXPECT_EQ(d.GetLocalizedName(L::English), "Red");
}

}  // namespace
}  // namespace farm::test
