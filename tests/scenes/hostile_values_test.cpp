// A save from a foreign or damaged file: every hostile value reads safely with one warning, the
// game starts and runs, and the values that were fine are kept.
#include <cmath>
#include <functional>
#include <limits>

#include "barn/barn_upgrade_system.h"
#include "farm/tractor_upgrade_system.h"
#include "scene_fixture.h"

namespace farm::test {
namespace {

class HostileValuesTest : public SceneTest {
  protected:
    size_t WarningsAbout(std::string_view key) const {
        size_t n = 0;
        for (const LogLine& line : engine_->log().Lines())
            n += line.level == LogLevel::Warning && line.text.find(key) != std::string::npos;
        return n;
    }
};

using Store = std::function<void(PreferenceStore&)>;
using Check = std::function<void(HostileValuesTest&, Engine&)>;

struct Case {
    const char* name;
    const char* warning;  ///< what the one warning says (the key, mostly)
    Store store;
    Check check;
};

float Money(Engine& e) {
    return e.FindFirst<CurrencyStorage>(true)->Money();
}
int Wheat(Engine& e) {
    return e.FindFirst<CurrencyStorage>(true)->Wheat();
}

std::vector<Case> Cases() {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    auto money = [](float v) { return [v](PreferenceStore& p) { p.SetFloat("Money", v); }; };
    auto moneyIsZero = [](HostileValuesTest&, Engine& e) { EXPECT_EQ(Money(e), 0.0f); };
    return {
        {"NaN money", "Money", money(kNaN), moneyIsZero},
        {"infinite money", "Money", money(kInf), moneyIsZero},
        {"minus infinite money", "Money", money(-kInf), moneyIsZero},
        {"negative money", "Money", money(-50), moneyIsZero},
        {"money as text", "Money", [](PreferenceStore& p) { p.SetString("Money", "rich"); },
         [](HostileValuesTest&, Engine& e) {
             EXPECT_TRUE(std::isfinite(Money(e)));
             EXPECT_GE(Money(e), 0.0f);
         }},
        {"negative wheat", "Wheat", [](PreferenceStore& p) { p.SetInt("Wheat", -7); },
         [](HostileValuesTest&, Engine& e) { EXPECT_EQ(Wheat(e), 0); }},
        {"wheat as a float", "Wheat", [](PreferenceStore& p) { p.SetFloat("Wheat", 2.5f); },
         [](HostileValuesTest&, Engine& e) { EXPECT_GE(Wheat(e), 0); }},
        {"language out of range", "S.Lang", [](PreferenceStore& p) { p.SetInt("S.Lang", 99); },
         [](HostileValuesTest&, Engine& e) {
             const int lang = static_cast<int>(GameSettingsUI::CurrentLanguage(e));
             EXPECT_GE(lang, 0);
             EXPECT_LE(lang, 3);
         }},
        {"tractor level far too high", "Tractor_Level",
         [](PreferenceStore& p) { p.SetInt("Tractor_Level", 1000000); },
         [](HostileValuesTest&, Engine& e) {
             auto* t = e.FindFirst<TractorUpgradeSystem>(true);
             ASSERT_NE(t, nullptr);
             EXPECT_LE(t->tractorLevel, t->GetMaxTractorLevel() + 1);
             EXPECT_GE(t->GetCurrentVisualTractorLevel(), 1);
         }},
        {"negative tractor level", "Tractor_Level",
         [](PreferenceStore& p) { p.SetInt("Tractor_Level", -4); },
         [](HostileValuesTest&, Engine& e) {
             EXPECT_EQ(e.FindFirst<TractorUpgradeSystem>(true)->tractorLevel, 1);
         }},
        {"barn level out of range", "stored barn level",
         [](PreferenceStore& p) { p.SetInt("BarnUpgradeSystem_BarnLevel", 77); },
         [](HostileValuesTest&, Engine& e) {
             auto* b = e.FindFirst<BarnUpgradeSystem>(true);
             ASSERT_NE(b, nullptr);
             EXPECT_GE(b->CurrentBarnLevel(), 1);
             EXPECT_LE(b->CurrentBarnLevel(), b->MaxBarnLevel());
         }},
        {"plots record that is not JSON", "WheatPlots_Save",
         [](PreferenceStore& p) { p.SetString("WheatPlots_Save", "{\"plots\": [tru"); },
         [](HostileValuesTest&, Engine&) {}},
        {"plots record of the wrong type", "WheatPlots_Save",
         [](PreferenceStore& p) { p.SetInt("WheatPlots_Save", 5); },
         [](HostileValuesTest&, Engine&) {}},
    };
}

TEST_F(HostileValuesTest, EachHostileValueReadsSafelyWithOneWarning) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        // The last run's engine goes first: its analytics writer may still be filling the folder.
        engine_.reset();
        std::filesystem::remove_all(dir_.path());
        std::filesystem::create_directories(dir_.path());
        Start();
        engine().prefs().SetInt("Unrelated", 42);
        c.store(engine().prefs());
        ASSERT_TRUE(engine().prefs().Flush());

        Launch("en", /*withArt=*/true);
        Frames(30);
        c.check(*this, engine());
        EXPECT_EQ(WarningsAbout(c.warning), 1u);
        EXPECT_FALSE(AnyError());
        EXPECT_EQ(engine().prefs().GetInt("Unrelated"), 42) << "the sound values are kept";
    }
}

}  // namespace
}  // namespace farm::test
