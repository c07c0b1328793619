/*
 * Checks the named operations through which the settings panel and the wallet are called with JSON
 * arguments. The components declare them once they are in a scene, so each test launches one
 * holding both before it looks up a name. Call then finds the entry, picks the first component of
 * its type and runs it, leaving the reason for a refusal in error. The tests cover which names
 * exist, how arguments are converted or refused, and what a call hands back.
 */
#include "core/game_settings_ui.h"
#include "platform/operations.h"

#include "core_fixture.h"
#include "services/ad_mediator.h"

namespace farm::test {
namespace {

class CoreOperationsTest : public SettingsTest {
  protected:
    /// Runs `name` on the first component of its type; false with `error` on bad arguments.
    bool Call(const std::string& name, Json args) {
        const Operations::Entry* entry = ops().Find(name);
        // An unknown name and a missing component get texts of their own, so a test that compares
        // error can tell them from bad arguments.
        if (!entry) {
            error = "unknown";
            return false;
        }
        Component* target = entry->first(engine());
        if (!target) {
            error = "no target";
            return false;
        }
        // The member outlives the call; without this, a message from an earlier refusal would
        // still be there after a success.
        error.clear();
        return entry->fn(*target, args, error);
    }
    // This wallet has no labels, so the tests here judge it by its amounts alone.
    void LaunchPanelAndWallet() {
        Launch("en", [this](Engine& e) {
            BuildPanel(e);
            e.CreateObject("Wallet").AddComponent<CurrencyStorage>();
        });
    }
    // Dereferenced unchecked, so the scene with the wallet must be loaded first.
    CurrencyStorage& wallet() { return *engine().FindFirst<CurrencyStorage>(); }
    /// What the panel and the wallet declared once the scene holds them.
    const Operations& ops() { return engine().Get<Operations>(); }
    std::string error;
};

TEST_F(CoreOperationsTest, EveryPublicOperationIsDeclaredForItsType) {
    LaunchPanelAndWallet();
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"GameSettingsUI.ToggleMusic", "GameSettingsUI"},
        {"GameSettingsUI.ToggleSfx", "GameSettingsUI"},
        {"GameSettingsUI.NextLanguage", "GameSettingsUI"},
        {"GameSettingsUI.OpenSocialLink", "GameSettingsUI"},
        {"GameSettingsUI.RefreshUI", "GameSettingsUI"},
        {"GameSettingsUI.SetMusicEnabledExternal", "GameSettingsUI"},
        {"GameSettingsUI.SetSfxEnabledExternal", "GameSettingsUI"},
        {"GameSettingsUI.SetLanguageExternal", "GameSettingsUI"},
        {"CurrencyStorage.Transact", "CurrencyStorage"},
        {"CurrencyStorage.AddMoney", "CurrencyStorage"},
        {"CurrencyStorage.SpendMoney", "CurrencyStorage"},
        {"CurrencyStorage.SetMoney", "CurrencyStorage"},
        {"CurrencyStorage.AddWheat", "CurrencyStorage"},
        {"CurrencyStorage.SpendWheat", "CurrencyStorage"},
        {"CurrencyStorage.SetWheat", "CurrencyStorage"},
        {"CurrencyStorage.FlashMoney", "CurrencyStorage"},
        {"CurrencyStorage.FlashWheat", "CurrencyStorage"},
        {"CurrencyStorage.TryAddMoneyByReward", "CurrencyStorage"},
        {"CurrencyStorage.TryAddWheatByReward", "CurrencyStorage"},
        {"CurrencyStorage.RefreshUI", "CurrencyStorage"},
        {"CurrencyStorage.Save", "CurrencyStorage"},
        {"CurrencyStorage.Load", "CurrencyStorage"},
    };
    for (const auto& [name, type] : expected) {
        const Operations::Entry* entry = ops().Find(name);
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_EQ(entry->typeName, type) << name;
    }
    // The loop above finds a missing operation; this count by prefix finds one that was declared
    // but not listed. A new operation on either type therefore has to be added to the table.
    size_t declared = 0;
    for (const std::string& name : ops().Names())
        declared += name.starts_with("GameSettingsUI.") || name.starts_with("CurrencyStorage.");
    EXPECT_EQ(declared, expected.size());
}

TEST_F(CoreOperationsTest, ALanguageArgumentIsTakenByNameOrValue) {
    LaunchPanelAndWallet();
    ASSERT_TRUE(Call("GameSettingsUI.SetLanguageExternal", Json::array({"Portuguese"})));
    EXPECT_EQ(settings().language(), GameLanguage::Portuguese);
    // The number is the enumeration's value: 2 is Spanish, as 3 is Portuguese.
    ASSERT_TRUE(Call("GameSettingsUI.SetLanguageExternal", Json::array({2})));
    EXPECT_EQ(settings().language(), GameLanguage::Spanish);
    EXPECT_FALSE(Call("GameSettingsUI.SetLanguageExternal", Json::array({"Klingon"})));
    EXPECT_EQ(settings().language(), GameLanguage::Spanish);
}

TEST_F(CoreOperationsTest, ALanguageOutsideTheEnumerationIsRefusedWithTheValidRange) {
    LaunchPanelAndWallet();
    // Starting at 2 rather than 0 makes both a wrong change and a fall back to the first language
    // visible.
    ASSERT_TRUE(Call("GameSettingsUI.SetLanguageExternal", Json::array({"Spanish"})));
    // -1 and 4 sit just outside the two ends of the range. The lower-case name shows that names
    // match by case, and true must not pass as the number 1.
    const std::pair<Json, std::string> cases[] = {
        {99, "argument 1 is 99, outside 0..3 (English, Russian, Spanish, Portuguese)"},
        {-1, "argument 1 is -1, outside 0..3 (English, Russian, Spanish, Portuguese)"},
        {4, "argument 1 is 4, outside 0..3 (English, Russian, Spanish, Portuguese)"},
        {"english", "argument 1 is \"english\", not one of English, Russian, Spanish, Portuguese"},
        {true, "argument 1 has the wrong type"},
    };
    for (const auto& [arg, message] : cases) {
        EXPECT_FALSE(Call("GameSettingsUI.SetLanguageExternal", Json::array({arg}))) << arg;
        EXPECT_EQ(error, message) << arg;
        EXPECT_EQ(settings().language(), GameLanguage::Spanish) << arg;
    }
    // The refusals must not reach the stored setting either. The default of -5 is no language, so
    // a missing key would show up.
    EXPECT_EQ(engine().prefs().GetInt("S.Lang", -5), 2);
    ASSERT_TRUE(Call("GameSettingsUI.SetLanguageExternal", Json::array({3})));
    EXPECT_EQ(settings().language(), GameLanguage::Portuguese);
}

TEST_F(CoreOperationsTest, BoundOperationsHandBackWhatTheyReturn) {
    LaunchPanelAndWallet();
    wallet().SetMoney(10);
    const Operations::Entry* spend = ops().Find("CurrencyStorage.SpendMoney");
    ASSERT_NE(spend, nullptr);
    Json result;
    ASSERT_TRUE(Operations::Run(*spend, wallet(), Json::array({4}), result, error)) << error;
    EXPECT_EQ(result, Json(true));
    // Run still succeeds: the arguments were fine and the operation ran. That the wallet holds 6
    // and cannot pay 40 is told by the result alone.
    ASSERT_TRUE(Operations::Run(*spend, wallet(), Json::array({40}), result, error)) << error;
    EXPECT_EQ(result, Json(false));
    const Operations::Entry* add = ops().Find("CurrencyStorage.AddMoney");
    ASSERT_TRUE(Operations::Run(*add, wallet(), Json::array({1}), result, error)) << error;
    // result still held false from the spend before, so Run has to overwrite it with null for an
    // operation that returns nothing.
    EXPECT_TRUE(result.is_null());
    EXPECT_FLOAT_EQ(wallet().Money(), 7);
}

TEST_F(CoreOperationsTest, SettingsAndWalletOperationsRunOnTheirComponents) {
    LaunchPanelAndWallet();
    ASSERT_TRUE(Call("GameSettingsUI.SetMusicEnabledExternal", Json::array({false})));
    EXPECT_FALSE(settings().musicEnabled());
    ASSERT_TRUE(Call("CurrencyStorage.AddMoney", Json::array({30.5})));
    ASSERT_TRUE(Call("CurrencyStorage.SpendMoney", Json::array({10})));
    EXPECT_FLOAT_EQ(wallet().Money(), 20.5f);
    // Wheat is a whole number, so 1.5 is refused rather than cut to 1. The amount of 0 below shows
    // that neither refused call ran.
    EXPECT_FALSE(Call("CurrencyStorage.AddWheat", Json::array({1.5})));
    EXPECT_FALSE(Call("CurrencyStorage.AddWheat", Json::array()));
    EXPECT_EQ(wallet().Wheat(), 0);
}

TEST_F(CoreOperationsTest, TheRewardOperationsTakeAnOptionalAmount) {
    LaunchPanelAndWallet();
    // Keeps each reward callback instead of calling it, so the test decides when the player has
    // earned the reward. The second callback is dropped.
    struct Ads : AdMediator {
        std::vector<std::function<void()>> rewards;
        void ShowReward(std::function<void()> onRewarded, std::function<void()>) override {
            rewards.push_back(std::move(onRewarded));
        }
    };
    Ads& ads = engine().CreateObject("Ads").AddComponent<Ads>();
    ASSERT_TRUE(Call("CurrencyStorage.TryAddMoneyByReward", Json::array()));
    ASSERT_TRUE(Call("CurrencyStorage.TryAddMoneyByReward", Json::array({7})));
    ASSERT_TRUE(Call("CurrencyStorage.TryAddWheatByReward", Json::array({3})));
    EXPECT_FALSE(Call("CurrencyStorage.TryAddMoneyByReward", Json::array({1, 2})));
    EXPECT_NE(error.find("0 or 1"), std::string::npos);
    EXPECT_FALSE(Call("CurrencyStorage.TryAddWheatByReward", Json::array({"many"})));
    // Five calls were made, but the two with bad arguments must not have asked for an ad.
    ASSERT_EQ(ads.rewards.size(), 3u);
    for (auto& reward : ads.rewards) reward();
    // The call without an amount gives the default of 50, and the second adds 7.
    EXPECT_EQ(wallet().Money(), 57);
    EXPECT_EQ(wallet().Wheat(), 3);
}

}  // namespace
}  // namespace farm::test
