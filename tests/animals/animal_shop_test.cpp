// The animal shop: buying as a pending purchase, refunds, rewarded unlocks, names and the panel.
#include "shop_fixture.h"

namespace farm::test {
namespace {

using S = AnimalPurchaseSystem;

// Drives the shop through whole launches. Preferences outlive a launch, so calling Launch again
// within a test plays the part of a restart and lets the shop find what the previous run stored.
class AnimalShopTest : public ShopTest {
  protected:
    /// A launch with money and wheat in the wallet.
    void LaunchWith(float money, int wheat) {
        // The balances go in as preferences before Launch, so the wallet starts with them. A
        // second call overwrites both balances but leaves the shop's own keys alone.
        engine().prefs().SetFloat("Money", money);
        engine().prefs().SetInt("Wheat", wheat);
        engine().prefs().Flush();
        Launch();
    }
};

// Rex costs 100 money and 2 wheat, so 150 and 5 become 50 and 3. Until it is accepted the animal
// counts as unlocked, yet its own Unlocked key is absent; only the four pending keys record the
// purchase and what was paid for it.
TEST_F(AnimalShopTest, ABuyChargesBothPricesAndLeavesThePurchasePending) {
    LaunchWith(150, 5);
    shop().ShowAnimal(0);
    shop().BuySelectedAnimal();
    EXPECT_EQ(wallet().Money(), 50);
    EXPECT_EQ(wallet().Wheat(), 3);
    EXPECT_TRUE(shop().IsUnlocked(0));
    EXPECT_EQ(pref(S::UnlockedCountKey), 1);  // counts the pending animal
    EXPECT_FALSE(has("AnimalPurchaseSystem.Unlocked.0"));
    EXPECT_EQ(pref(S::PendingExistsKey), 1);
    EXPECT_EQ(pref(S::PendingIndexKey), 0);
    EXPECT_EQ(pref(S::PendingMoneyKey), 100);
    EXPECT_EQ(pref(S::PendingWheatKey), 2);
    // Nothing may be left unwritten here: if the charge were saved without the pending keys, the
    // next launch could not refund it.
    EXPECT_FALSE(engine().prefs().IsDirty());
    EXPECT_TRUE(active("Panels/RecordPanel"));
    EXPECT_FALSE(active("Panels/ShopPanel"));
    EXPECT_EQ(recorder().animalType, VoiceAnimalType::Dog);
    EXPECT_TRUE(active("Shop/Rerecord0"));
    EXPECT_FALSE(active("Shop/Rerecord1"));
    EXPECT_EQ(label("Buy"), "Rerecord");
    EXPECT_EQ(Logged(LogLevel::Info, "AnimalPurchaseSystem: animal 0 bought (pending accept)."), 1);
}

TEST_F(AnimalShopTest, ShortOfEitherCurrencyNothingIsChargedAndTheShortOnesFlash) {
    struct Case {
        float money;
        int wheat;
        bool moneyFlash, wheatFlash;
    };
    // Against a price of 100 and 2, the first case is short of both currencies, the second only of
    // money and the third only of wheat. Having enough of one currency must not let that one be
    // charged alone.
    for (Case c : {Case{40, 0, true, true}, Case{40, 5, true, false}, Case{150, 1, false, true}}) {
        LaunchWith(c.money, c.wheat);
        shop().ShowAnimal(0);
        shop().BuySelectedAnimal();
        EXPECT_EQ(wallet().Money(), c.money) << c.money << "/" << c.wheat;
        EXPECT_EQ(wallet().Wheat(), c.wheat);
        EXPECT_EQ(wallet().moneyAnim->flashTimer > 0, c.moneyFlash);
        EXPECT_EQ(wallet().wheatAnim->flashTimer > 0, c.wheatFlash);
        EXPECT_FALSE(shop().IsUnlocked(0));
        EXPECT_FALSE(shop().HasPendingPurchase());
        EXPECT_FALSE(has(S::PendingExistsKey));
        EXPECT_FALSE(active("Panels/RecordPanel"));
    }
}

// The wallet holds money as a float, so a large balance may be unable to drop by exactly the
// price. Such a purchase must be refused as a whole: no money, no wheat, no unlock and no
// recorder, only the wallet's warning.
TEST_F(AnimalShopTest, APriceTheWalletCannotTakeWholeChargesNothing) {
    struct Case {
        int animal;
        float money;
        bool bought;
        float moneyAfter;
        // Just below 2^26 neighbouring floats lie 4 apart. Taking 50 would have to round and
        // really take 48, so it is refused, while 100 is a multiple of 4 and comes off exactly.
        // Near 2^60 the gap is so wide that subtracting 100 changes nothing.
        int wheatAfter;
    } cases[] = {
        {0, 100.5f, true, 0.5f, 3},
        // 2^26: 50 would take 48.
        {1, 67108864.0f, false, 67108864.0f, 5},
        {0, 67108864.0f, true, 67108764.0f, 3},
        // 2^60: Rex for nothing, and his wheat with it.
        {0, 1152921504606846976.0f, false, 1152921504606846976.0f, 5},
    };
    for (const Case& c : cases) {
        // Clears the flag left by a case that did buy. Otherwise the next launch would roll that
        // purchase back and alter the balance this case sets up.
        Store(S::PendingExistsKey, 0);
        LaunchWith(c.money, 5);
        shop().ShowAnimal(c.animal);
        shop().BuySelectedAnimal();
        EXPECT_EQ(wallet().Money(), c.moneyAfter) << c.money;
        EXPECT_EQ(wallet().Wheat(), c.wheatAfter) << c.money;
        EXPECT_EQ(shop().IsUnlocked(c.animal), c.bought) << c.money;
        EXPECT_EQ(shop().HasPendingPurchase(), c.bought) << c.money;
        EXPECT_EQ(active("Panels/RecordPanel"), c.bought) << c.money;
        EXPECT_EQ(engine().log().Contains(LogLevel::Warning, "CurrencyStorage: refused"), !c.bought)
            << c.money;
    }
}

// A refund is all or nothing as well. When the money part cannot be added, the wheat is not
// returned either, and the pending keys and the typed name stay for a later attempt.
TEST_F(AnimalShopTest, ARefundTheWalletCannotTakeWholeKeepsThePurchasePending) {
    LaunchWith(150, 5);
    shop().ShowAnimal(0);
    shop().BuySelectedAnimal();
    input().SetText("Buddy");
    // The balance grows so large that the 100 coins of the refund would vanish in it.
    wallet().SetMoney(1152921504606846976.0f);
    // This restart attempts the rollback on load, and the wallet refuses it.
    Launch();
    EXPECT_TRUE(engine().log().Contains(LogLevel::Warning, "CurrencyStorage: refused"));
    EXPECT_EQ(wallet().Money(), 1152921504606846976.0f);
    EXPECT_EQ(wallet().Wheat(), 3);
    EXPECT_TRUE(shop().HasPendingPurchase());
    EXPECT_EQ(pref(S::PendingExistsKey), 1);
    EXPECT_EQ(pref(S::PendingMoneyKey), 100);
    EXPECT_EQ(engine().prefs().GetString("AnimalPurchaseSystem.CustomName.0"), "Buddy");
    EXPECT_EQ(Logged(LogLevel::Info, "AnimalPurchaseSystem: pending purchase rolled back."), 0);
    // Another animal is not charged while the first one's refund is still owed.
    shop().ShowAnimal(1);
    // Buying another animal has to roll the pending one back first. That is refused again, so the
    // purchase stops before any charge and animal 0 stays the pending one.
    shop().BuySelectedAnimal();
    EXPECT_EQ(wallet().Money(), 1152921504606846976.0f);
    EXPECT_FALSE(shop().IsUnlocked(1));
    EXPECT_EQ(shop().PendingIndex(), 0);
    // Once the wallet can take it, the refund arrives whole.
    wallet().SetMoney(40);
    // The amounts paid are still stored, so this restart completes the refund: 40 + 100 = 140
    // money and 3 + 2 = 5 wheat.
    Launch();
    EXPECT_EQ(wallet().Money(), 140);
    EXPECT_EQ(wallet().Wheat(), 5);
    EXPECT_FALSE(shop().HasPendingPurchase());
    EXPECT_FALSE(shop().IsUnlocked(0));
}

// Quitting between the purchase and its acceptance must cost the player nothing. The next launch
// returns both currencies, locks the animal again, lowers the stored count to 0 and removes the
// pending keys together with the custom name.
TEST_F(AnimalShopTest, APendingPurchaseLeftAtQuitIsRefundedAndRelockedOnTheNextFirstFrame) {
    LaunchWith(150, 5);
    shop().ShowAnimal(0);
    shop().BuySelectedAnimal();
    input().SetText("Buddy");
    EXPECT_EQ(engine().prefs().GetString("AnimalPurchaseSystem.CustomName.0"), "Buddy");
    Launch();
    EXPECT_EQ(wallet().Money(), 150);
    EXPECT_EQ(wallet().Wheat(), 5);
    EXPECT_FALSE(shop().IsUnlocked(0));
    EXPECT_EQ(pref(S::UnlockedCountKey), 0);
    for (const char* key : {S::PendingExistsKey, S::PendingIndexKey, S::PendingMoneyKey,
                            S::PendingWheatKey, "AnimalPurchaseSystem.CustomName.0"})
        EXPECT_FALSE(has(key)) << key;
    EXPECT_EQ(Logged(LogLevel::Info, "AnimalPurchaseSystem: pending purchase rolled back."), 1);
    EXPECT_EQ(shop().SelectedIndex(), 0);  // entry 0 selected after the rollback
    // The catalogue name is back because "Buddy" was deleted along with the purchase.
    EXPECT_EQ(label("Name"), "Rex");
    EXPECT_EQ(label("Buy"), "Buy");
}

// Only one purchase can be pending at a time, so a second one first undoes the first, including
// the name typed for it, and then charges its own price.
TEST_F(AnimalShopTest, BuyingAnotherAnimalRollsThePendingOneBackFirst) {
    LaunchWith(150, 5);
    shop().ShowAnimal(0);
    shop().BuySelectedAnimal();
    input().SetText("Buddy");
    shop().ShowAnimal(1);
    shop().BuySelectedAnimal();
    EXPECT_FALSE(shop().IsUnlocked(0));
    EXPECT_FALSE(has("AnimalPurchaseSystem.CustomName.0"));
    EXPECT_TRUE(shop().IsUnlocked(1));
    EXPECT_EQ(shop().PendingIndex(), 1);
    EXPECT_EQ(wallet().Money(), 100);  // 150 − 100 + 100 − 50
    // 5 − 2 + 2: Rex's wheat came back and the cat costs none.
    EXPECT_EQ(wallet().Wheat(), 5);
    EXPECT_EQ(recorder().animalType, VoiceAnimalType::Cat);
}

TEST_F(AnimalShopTest, PressingBuyAgainOnThePendingAnimalOpensTheRecorderWithoutCharging) {
    LaunchWith(150, 5);
    shop().ShowAnimal(0);
    shop().BuySelectedAnimal();
    // Moves the panels away from the recorder, so the last check sees the effect of the second
    // press and not the panel the first press opened.
    engine().Find("Panels")->GetComponent<PanelSwitcher>()->ShowGroup(0);
    shop().BuySelectedAnimal();
    EXPECT_EQ(wallet().Money(), 50);
    EXPECT_TRUE(shop().HasPendingPurchase());
    EXPECT_TRUE(active("Panels/RecordPanel"));
}

// Accepting writes the animal's own Unlocked key and removes the pending ones. With no pending
// record left, the restart has nothing to refund, so the money stays at 50 and the animal stays
// owned.
TEST_F(AnimalShopTest, AcceptingMakesThePurchaseFinalAndItStaysAfterARestart) {
    LaunchWith(150, 5);
    shop().AcceptAnimal();  // nothing pending: nothing happens
    EXPECT_FALSE(has("AnimalPurchaseSystem.Unlocked.0"));
    shop().ShowAnimal(0);
    shop().BuySelectedAnimal();
    shop().AcceptAnimal();
    EXPECT_EQ(pref("AnimalPurchaseSystem.Unlocked.0"), 1);
    for (const char* key :
         {S::PendingExistsKey, S::PendingIndexKey, S::PendingMoneyKey, S::PendingWheatKey})
        EXPECT_FALSE(has(key)) << key;
    EXPECT_EQ(shop().PendingIndex(), -1);
    EXPECT_EQ(Logged(LogLevel::Info, "AnimalPurchaseSystem: animal 0 accepted."), 1);
    Launch();
    EXPECT_TRUE(shop().IsUnlocked(0));
    EXPECT_EQ(wallet().Money(), 50);
    EXPECT_EQ(pref(S::UnlockedCountKey), 1);
}

// A custom name is stored only for an unlocked animal, and a pending purchase is enough for that.
// The shown name falls back to the catalogue's when the trimmed text is empty or equals it.
TEST_F(AnimalShopTest, CustomNamesAreTrimmedAndACatalogueNameOrBlankDeletesThem) {
    LaunchWith(150, 5);
    shop().ShowAnimal(0);
    input().SetText("Buddy");  // locked: not stored
    EXPECT_FALSE(has("AnimalPurchaseSystem.CustomName.0"));
    shop().BuySelectedAnimal();
    struct Case {
        std::string typed;
        bool stored;
        std::string shown;
    };
    // Trimming covers the no-break, em and ideographic spaces too, while the space inside "Sir
    // Barks" stays. Each of the first three cases that expect no stored name follows one that
    // stored it, so they prove that an existing key is deleted and not merely left unwritten.
    const Case cases[] = {{"  Buddy  ", true, "Buddy"},           {"Rex", false, "Rex"},
                          {"Sir Barks", true, "Sir Barks"},       {"   ", false, "Rex"},
                          {"\u00A0Buddy\u2003", true, "Buddy"},   {"\u3000", false, "Rex"},
                          {" \u00A0\u2003\u3000\t", false, "Rex"}};
    for (const Case& c : cases) {
        input().SetText(c.typed);
        EXPECT_EQ(has("AnimalPurchaseSystem.CustomName.0"), c.stored) << c.typed;
        if (c.stored) {
            EXPECT_EQ(engine().prefs().GetString("AnimalPurchaseSystem.CustomName.0"), c.shown);
        }
        EXPECT_EQ(label("Name"), c.shown);
        EXPECT_EQ(shop().GetDisplayName(0), c.shown);
    }
}

// The recorder's data is corrected on the way out: an interval of 0 becomes 0.1, a negative income
// becomes 0 and a blank name becomes the catalogue's. The animal is still locked here, so
// ownership is not required.
TEST_F(AnimalShopTest, SelectedVoiceDataTrimsTheTypedNameAndRaisesTheInterval) {
    catalogue[2].incomeIntervalSeconds = 0;
    catalogue[2].moneyPerTick = -4;
    LaunchWith(0, 0);
    VoiceAnimalType type{};
    // The interval, name and money start with values other than the expected ones, so the checks
    // show that even a failed call writes its defaults: 1, an empty name and 0.
    float interval = 0;
    std::string name = "x";
    int money = 9;
    shop().ShowAnimal(-1);
    EXPECT_FALSE(shop().TryGetSelectedVoiceData(type, interval, name, money));
    EXPECT_EQ(type, VoiceAnimalType::Dog);
    EXPECT_FLOAT_EQ(interval, 1);
    EXPECT_EQ(name, "");
    EXPECT_EQ(money, 0);
    shop().ShowAnimal(2);
    // No custom name can be stored for a locked animal, so "Woolly" has to come from the input
    // field itself, trimmed when it is read.
    input().SetTextWithoutNotify("  Woolly ");
    ASSERT_TRUE(shop().TryGetSelectedVoiceData(type, interval, name, money));
    EXPECT_EQ(type, VoiceAnimalType::Sheep);
    EXPECT_FLOAT_EQ(interval, 0.1f);
    EXPECT_EQ(name, "Woolly");
    EXPECT_EQ(money, 0);
    input().SetTextWithoutNotify("\u3000Woolly\u00A0");
    ASSERT_TRUE(shop().TryGetSelectedVoiceData(type, interval, name, money));
    EXPECT_EQ(name, "Woolly");
    for (const char* blank : {"  ", "\u3000", "\u2003\u00A0"}) {
        input().SetTextWithoutNotify(blank);
        ASSERT_TRUE(shop().TryGetSelectedVoiceData(type, interval, name, money));
        EXPECT_EQ(name, "Dolly") << blank;
    }
    // The panel uses a smaller floor than the voice data: the same interval of 0 reads as 0.01
    // here and as 0.1 above.
    EXPECT_EQ(label("PerSecond"), "+0/0.01s");
}

// Covers a locked animal with a price, one owned from the start and one unlocked by a rewarded
// video. Only the first shows prices. Rex has an avatar too, but its icon stays "locked" until the
// animal is unlocked.
TEST_F(AnimalShopTest, ThePanelShowsPricesBadgesIncomeAndTheButtonText) {
    catalogue[0].avatar = Sprite("rex");
    catalogue[1].unlockedByDefault = true;
    catalogue[1].avatar = Sprite("tom");
    catalogue[2].unlockForRewardAd = true;
    LaunchWith(0, 0);
    struct Case {
        int index;
        std::string money, wheat, perSecond, buy, icon;
        bool priceMoney, priceWheat, reward;
    };
    const Case cases[] = {
        {0, "100", "2", "+5/3s", "Buy", "locked", true, true, false},
        {1, "", "", "+5/2.5s", "Rerecord", "tom", false, false, true},
        {2, "", "", "+3/1s", "Rerecord", "locked", false, false, false},  // the watch text
    };
    for (const Case& c : cases) {
        shop().ShowAnimal(c.index);
        EXPECT_EQ(label("MoneyPrice"), c.money) << c.index;
        EXPECT_EQ(label("WheatPrice"), c.wheat);
        EXPECT_EQ(label("PerSecond"), c.perSecond);
        EXPECT_EQ(label("Buy"), c.buy);
        EXPECT_EQ(iconName(), c.icon);
        EXPECT_EQ(active("Shop/PriceMoney"), c.priceMoney);
        EXPECT_EQ(active("Shop/PriceWheat"), c.priceWheat);
        EXPECT_EQ(active("Shop/Reward"), c.reward);
        EXPECT_EQ(label("Description"), "A friend");
        // The total belongs to the owned animals and not to the selected one, so it is the same in
        // all three cases; Rex and Dolly are locked and add nothing.
        EXPECT_EQ(label("TotalIncome"), "+2/s");  // Tom: 5 per 2.5 s
    }
}

TEST_F(AnimalShopTest, ButtonTextsFollowTheLanguage) {
    using L = GameSettingsUI::GameLanguage;
    struct Case {
        L lang;
        const char *buy, *rerecord, *watch;
    };
    const Case cases[] = {{L::English, "Buy", "Rerecord", "Rerecord"},
                          {L::Russian, "Buy", "Перезаписать", "Rerecord"},
                          {L::Spanish, "Comprar", "Volver a grabar", "Volver a grabar"},
                          {L::Portuguese, "Comprar", "Gravar novamente", "Gravar novamente"}};
    for (const Case& c : cases) {
        EXPECT_EQ(S::GetBuyText(c.lang), c.buy);
        EXPECT_EQ(S::GetRerecordText(c.lang), c.rerecord);
        EXPECT_EQ(S::GetWatchAdText(c.lang), c.watch);
    }
    LaunchWith(0, 0);
    shop().ShowAnimal(0);
    // The stored number and the event's argument name the same language, 2 for Spanish and 3 for
    // Portuguese, so the labels must follow whichever of the two the shop reads.
    engine().prefs().SetInt(GameSettingsUI::KeyLang, 2);
    GameSettingsUI::LanguageChanged(engine()).Raise(L::Spanish);
    EXPECT_EQ(label("Buy"), "Comprar");
    EXPECT_EQ(label("Description"), "Un amigo");
    engine().prefs().SetInt(GameSettingsUI::KeyLang, 3);
    GameSettingsUI::LanguageChanged(engine()).Raise(L::Portuguese);
    EXPECT_EQ(label("Description"), "A friend");  // no Portuguese text: English
}

// Numbers are rounded to two decimals and lose trailing zeros: 1.234 gives 1.23, a third gives
// 0.33 and 3 stays "3". A negative income shows as 0, and an interval of 0 as 0.01, which keeps
// the rate finite.
TEST_F(AnimalShopTest, IncomeTextsFormatWholeAndFractionalNumbers) {
    EXPECT_EQ(S::FormatIncome(5, 3), "+5/3s");
    EXPECT_EQ(S::FormatIncome(5, 2.5f), "+5/2.5s");
    EXPECT_EQ(S::FormatIncome(-1, 0), "+0/0.01s");
    EXPECT_EQ(S::FormatIncome(2, 1.234f), "+2/1.23s");
    EXPECT_EQ(S::FormatTotalIncome(12), "+12/s");
    EXPECT_EQ(S::FormatTotalIncome(1.0 / 3), "+0.33/s");
    EXPECT_EQ(S::FormatTotalIncome(0), "+0/s");
    EXPECT_EQ(S::FormatTotalIncome(500), "+500/s");
}

// The interval is raised to 0.01 s before dividing, so Dolly's 3 per tick becomes 3 / 0.01 = 300 a
// second instead of a division by zero.
TEST_F(AnimalShopTest, AnIntervalOfZeroCountsAHundredTimesInTheTotal) {
    catalogue[2].incomeIntervalSeconds = 0;
    catalogue[2].purhare = true;
    LaunchWith(0, 0);
    EXPECT_EQ(label("TotalIncome"), "+300/s");
}

// Either flag, purhare or unlockedByDefault, makes an animal owned without a purchase, and loading
// writes the resulting count of 2 to the preferences. An index without an entry, such as -1, reads
// as locked and does not fail.
TEST_F(AnimalShopTest, OwnedFromTheStartAnimalsAreUnlockedAndCountedOnLoad) {
    catalogue[1].purhare = true;
    catalogue[2].unlockedByDefault = true;
    Launch();
    EXPECT_FALSE(shop().IsUnlocked(0));
    EXPECT_TRUE(shop().IsUnlocked(1));
    EXPECT_TRUE(shop().IsUnlocked(2));
    EXPECT_EQ(pref(S::UnlockedCountKey), 2);
    EXPECT_EQ(shop().GetUnlockedAnimalsCount(), 2);
    EXPECT_FALSE(shop().IsUnlocked(3));
    EXPECT_FALSE(shop().IsUnlocked(-1));
}

// A bad index drops the selection to -1 instead of keeping the previous animal, so a following
// press on the button has nothing to buy.
TEST_F(AnimalShopTest, AnInvalidIndexWarnsAndClearsThePanel) {
    LaunchWith(0, 0);
    shop().ShowAnimal(7);
    EXPECT_EQ(Logged(LogLevel::Warning, "AnimalPurchaseSystem: invalid index 7"), 1);
    EXPECT_EQ(shop().SelectedIndex(), -1);
    EXPECT_FALSE(shop().HasSelected());
    EXPECT_EQ(label("Name"), "");
    EXPECT_EQ(label("Buy"), "");
    EXPECT_EQ(label("TotalIncome"), "+0/s");
    EXPECT_EQ(iconName(), "locked");
    shop().BuySelectedAnimal();  // nothing selected: nothing happens
    EXPECT_FALSE(shop().HasPendingPurchase());
}

// With no entries there is nothing to select at launch. The calls below must return without
// touching an entry, and the stored count is still written, as 0.
TEST_F(AnimalShopTest, AnEmptyCatalogueClearsThePanelAndEveryOperationIsHarmless) {
    catalogue.clear();
    Launch();
    EXPECT_EQ(label("Name"), "");
    shop().BuySelectedAnimal();
    shop().OpenRecordForSelectedUnlockedAnimal();
    shop().AcceptAnimal();
    EXPECT_EQ(pref(S::UnlockedCountKey), 0);
}

// Slot 1 exists but holds no animal, so the index is in range and only a check of the entry itself
// can catch it. The wallet holds 100, more than the 50 this animal normally costs, so the
// unchanged balance cannot be explained by a lack of money.
TEST_F(AnimalShopTest, AnEmptyCatalogueSlotReadsAsNothing) {
    configure = [](AnimalPurchaseSystem& s) { s.animals[1].reset(); };
    LaunchWith(100, 0);
    shop().ShowAnimal(1);
    EXPECT_EQ(label("Name"), "");
    shop().BuySelectedAnimal();
    EXPECT_EQ(wallet().Money(), 100);
}

// An unlock earned by a video skips the pending stage: the Unlocked key is written at once and
// there is nothing to accept or refund. The 10 coins are below the animal's price and stay
// untouched.
TEST_F(AnimalShopTest, ARewardedVideoUnlocksForGoodAndOpensTheRecorder) {
    catalogue[1].unlockForRewardAd = true;
    StoreMoney(10);
    Launch(true, true);
    shop().ShowAnimal(1);
    shop().BuySelectedAnimal();
    EXPECT_EQ(ads->requests, 1);
    EXPECT_TRUE(shop().IsUnlocked(1));
    EXPECT_EQ(pref("AnimalPurchaseSystem.Unlocked.1"), 1);
    EXPECT_FALSE(shop().HasPendingPurchase());
    EXPECT_EQ(wallet().Money(), 10);
    EXPECT_TRUE(active("Panels/RecordPanel"));
    EXPECT_EQ(recorder().animalType, VoiceAnimalType::Cat);
    EXPECT_EQ(Logged(LogLevel::Info, "AnimalPurchaseSystem: animal 1 unlocked from rewarded ad."),
              1);
}

TEST_F(AnimalShopTest, AFailedVideoLeavesTheAnimalLockedAndNothingCharged) {
    catalogue[1].unlockForRewardAd = true;
    StoreMoney(10);
    Launch(true, true);
    // The video is still requested and counted but gives no reward, so the shop must wait for the
    // outcome and not unlock on the request alone.
    ads->grant = false;
    shop().ShowAnimal(1);
    shop().BuySelectedAnimal();
    EXPECT_EQ(ads->requests, 1);
    EXPECT_FALSE(shop().IsUnlocked(1));
    EXPECT_FALSE(has("AnimalPurchaseSystem.Unlocked.1"));
    EXPECT_EQ(wallet().Money(), 10);
    EXPECT_FALSE(active("Panels/RecordPanel"));
}

// A default launch has no video component. The press must end in a warning, without unlocking the
// animal.
TEST_F(AnimalShopTest, WithoutTheVideoComponentTheButtonOnlyWarns) {
    catalogue[1].unlockForRewardAd = true;
    Launch();
    shop().ShowAnimal(1);
    shop().BuySelectedAnimal();
    EXPECT_EQ(Logged(LogLevel::Warning, "AnimalPurchaseSystem: AdMediator.Instance is null."), 1);
    EXPECT_FALSE(shop().IsUnlocked(1));
}

// For an owned animal the button leads to the recorder without a charge. It opens here with
// rerecordForRewardAd set and no video component present.
TEST_F(AnimalShopTest, AnOwnedAnimalsButtonOpensTheRecorderForARerecord) {
    catalogue[2].purhare = true;
    catalogue[2].rerecordForRewardAd = true;
    LaunchWith(5, 0);
    shop().ShowAnimal(2);
    EXPECT_EQ(label("Buy"), "Rerecord");
    shop().BuySelectedAnimal();
    EXPECT_TRUE(active("Panels/RecordPanel"));
    EXPECT_EQ(recorder().animalType, VoiceAnimalType::Sheep);
    EXPECT_EQ(wallet().Money(), 5);
    // Closes the recorder, so the next two checks tell the locked animal, which must leave it
    // closed, from the owned one, which opens it again.
    engine().Find("Panels")->GetComponent<PanelSwitcher>()->HideAll();
    shop().ShowAnimal(0);
    shop().OpenRecordForSelectedUnlockedAnimal();  // locked: nothing
    EXPECT_FALSE(active("Panels/RecordPanel"));
    shop().ShowAnimal(2);
    shop().OpenRecordForSelectedUnlockedAnimal();
    EXPECT_TRUE(active("Panels/RecordPanel"));
}

// Without a wallet a refund cannot be paid, so the rollback is skipped and the pending keys
// survive for a launch that has one. Dropping them would lose the 100 the player is owed.
TEST_F(AnimalShopTest, WithoutAWalletBuyingAndRollingBackAreRefusedAndThePendingStateKept) {
    Store(S::PendingExistsKey, 1);
    Store(S::PendingIndexKey, 0);
    Store(S::PendingMoneyKey, 100);
    Launch(false);
    EXPECT_EQ(Logged(LogLevel::Warning,
                     "AnimalPurchaseSystem: CurrencyStorage is not assigned. Pending purchase "
                     "rollback skipped."),
              1);
    EXPECT_TRUE(shop().HasPendingPurchase());
    EXPECT_EQ(pref(S::PendingExistsKey), 1);
    shop().ShowAnimal(1);
    shop().BuySelectedAnimal();
    EXPECT_GE(Logged(LogLevel::Warning, "AnimalPurchaseSystem: CurrencyStorage is not assigned."),
              1);
    EXPECT_FALSE(shop().IsUnlocked(1));
}

// The refund uses the stored amounts and not catalogue prices, so it works for an index without an
// entry: 1 + 100 = 101 money, and 3 wheat. The pending flag is cleared afterwards, so the same
// refund is not paid twice.
TEST_F(AnimalShopTest, APendingIndexOutsideTheCatalogueIsStillRefundedWithAWarning) {
    StoreMoney(1);
    Store(S::PendingExistsKey, 1);
    Store(S::PendingIndexKey, 42);
    Store(S::PendingMoneyKey, 100);
    Store(S::PendingWheatKey, 3);
    Launch();
    EXPECT_EQ(wallet().Money(), 101);
    EXPECT_EQ(wallet().Wheat(), 3);
    EXPECT_FALSE(has(S::PendingExistsKey));
    EXPECT_TRUE(engine().log().Contains(LogLevel::Warning, "outside the catalogue"));
}

TEST_F(AnimalShopTest, PortraitsShowTheAvatarOnceUnlocked) {
    catalogue[0].avatar = Sprite("rex");
    // The portrait is created while the shop is being configured, so it is already linked when the
    // shop loads and sets the "locked" sprite.
    configure = [](AnimalPurchaseSystem& s) {
        s.animals[0]->imagePersonalAnimal =
            &s.gameObject().engine().CreateObject("Portrait").AddComponent<Image>();
    };
    LaunchWith(150, 5);
    Image* portrait = engine().Find("Portrait")->GetComponent<Image>();
    EXPECT_EQ(portrait->sprite->name, "locked");
    shop().ShowAnimal(0);
    shop().BuySelectedAnimal();
    // The purchase is still pending at this point, and that is enough for the avatar to replace
    // the lock.
    EXPECT_EQ(portrait->sprite->name, "rex");
}

}  // namespace
}  // namespace farm::test
