// A save from a foreign or damaged file: every hostile value reads safely with one warning, the
// game starts and runs, and the values that were fine are kept.
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>

#include "animals/voice_animal_spawn_manager.h"
#include "animals/voice_file.h"
#include "barn/barn_upgrade_system.h"
#include "barn/saw_mini_game.h"
#include "farm/tractor_upgrade_system.h"
#include "platform/numbers.h"
#include "scene_fixture.h"

namespace farm::test {
namespace {

class HostileValuesTest : public SceneTest {
  protected:
    // Counts the lines logged as warnings whose text contains the key; other levels are left out.
    // The search minds upper and lower case, so "Money" does not match a line that only names
    // VA_ANIMAL_MONEY_0.
    size_t WarningsAbout(std::string_view key) const {
        size_t n = 0;
        for (const LogLine& line : engine_->log().Lines())
            n += line.level == LogLevel::Warning && line.text.find(key) != std::string::npos;
        return n;
    }
};

using Store = std::function<void(PreferenceStore&)>;
using Check = std::function<void(HostileValuesTest&, Engine&)>;

// One damaged save: `store` writes it before the launch and `check` looks at the game after it has
// run for a while. What holds for each case, such as the single warning and the absence of errors,
// is checked by the test and not here.
struct Case {
    const char* name;
    const char* warning;  ///< what the one warning says (the key, mostly)
    Store store;
    Check check;
    bool dogVoice = false;  ///< the dog's voice file is in the data folder
};

// Looks among inactive objects too. The scene must be launched and hold a CurrencyStorage, as the
// result is used without a null check.
float Money(Engine& e) {
    return e.FindFirst<CurrencyStorage>(true)->Money();
}
int Wheat(Engine& e) {
    return e.FindFirst<CurrencyStorage>(true)->Wheat();
}

/// The dog as an earlier run saved it: owned, earning 1 every 5 s, standing at (1.5, -2).
void SaveDog(PreferenceStore& p) {
    // A dog with nothing wrong. The cases call this first and then overwrite one key, so the other
    // values can show that they were left alone.
    p.SetInt("VA_ANIMAL_SAVED_0", 1);
    p.SetString("VA_ANIMAL_NAME_0", "Rex");
    p.SetFloat("VA_ANIMAL_INTERVAL_0", 5);
    p.SetInt("VA_ANIMAL_MONEY_0", 1);
    p.SetInt("VA_SPAWN_HAS_0", 1);
    p.SetString("VA_SPAWN_POS_0", "1.5;-2;0");
    p.SetString("VA_SPAWN_ROT_0", "0;0;0;1");
}

// Null both when there is no manager and when no dog was spawned, so the checks assert it before
// reading from it.
const VoiceAnimalSpawnManager::SpawnedAnimal* Dog(Engine& e) {
    auto* manager = e.FindFirst<VoiceAnimalSpawnManager>(true);
    return manager ? manager->Spawned(VoiceAnimalType::Dog) : nullptr;
}

/// The tutorial as started before, with a record of completed steps in `ids`.
Store CompletedSteps(std::string ids) {
    // `ids` is captured by value: the returned function runs only later, in the test's loop, when
    // this parameter is gone.
    return [ids](PreferenceStore& p) {
        p.SetInt("UniversalTutorial2D.StartSetupDone", 1);
        p.SetInt("UniversalTutorial2D.IntroActsCompleted", 1);
        p.SetString("UniversalTutorial2D.CompletedSteps", ids);
    };
}

// Single cases stand in the table; those that differ only in a value are added by the loops after
// it. Their lambdas capture loop variables by value, because they run after the loops have ended.
std::vector<Case> Cases() {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // Makes a store function for one amount, so the four bad amounts share one line of code and
    // one check.
    auto money = [](float v) { return [v](PreferenceStore& p) { p.SetFloat("Money", v); }; };
    auto moneyIsZero = [](HostileValuesTest&, Engine& e) { EXPECT_EQ(Money(e), 0.0f); };
    std::vector<Case> cases = {
        {"NaN money", "Money", money(kNaN), moneyIsZero},
        {"infinite money", "Money", money(kInf), moneyIsZero},
        {"minus infinite money", "Money", money(-kInf), moneyIsZero},
        {"negative money", "Money", money(-50), moneyIsZero},
        {"money as text", "Money", [](PreferenceStore& p) { p.SetString("Money", "rich"); },
         [](HostileValuesTest&, Engine& e) {
             // Text under a number's key need not read as a given amount, only as one the game can
             // work with: finite and not negative.
             EXPECT_TRUE(std::isfinite(Money(e)));
             EXPECT_GE(Money(e), 0.0f);
         }},
        {"negative wheat", "Wheat", [](PreferenceStore& p) { p.SetInt("Wheat", -7); },
         [](HostileValuesTest&, Engine& e) { EXPECT_EQ(Wheat(e), 0); }},
        {"wheat as a float", "Wheat", [](PreferenceStore& p) { p.SetFloat("Wheat", 2.5f); },
         [](HostileValuesTest&, Engine& e) { EXPECT_GE(Wheat(e), 0); }},
        {"language out of range", "S.Lang", [](PreferenceStore& p) { p.SetInt("S.Lang", 99); },
         [](HostileValuesTest&, Engine& e) {
             // Accepts whichever language is chosen, as long as the stored 99 does not come
             // through: the range is 0 to 3.
             const int lang = static_cast<int>(GameSettingsUI::CurrentLanguage(e));
             EXPECT_GE(lang, 0);
             EXPECT_LE(lang, 3);
         }},
        {"tractor level far too high", "Tractor_Level",
         [](PreferenceStore& p) { p.SetInt("Tractor_Level", 1000000); },
         [](HostileValuesTest&, Engine& e) {
             auto* t = e.FindFirst<TractorUpgradeSystem>(true);
             ASSERT_NE(t, nullptr);
             // The level may stand one past the maximum but no further, so 1000000 has to be cut
             // down.
             EXPECT_LE(t->tractorLevel, t->GetMaxTractorLevel() + 1);
             EXPECT_GE(t->GetCurrentVisualTractorLevel(), 1);
         }},
        {"negative tractor level", "Tractor_Level",
         [](PreferenceStore& p) { p.SetInt("Tractor_Level", -4); },
         [](HostileValuesTest&, Engine& e) {
             // Below the range the level becomes the first one, so -4 reads as 1.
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
    // An animal's interval that is no length of time would pay ten times a second (NaN, a
    // negative one) or never (infinite): the default interval replaces it, also in the store.
    for (const float interval : {kNaN, kInf, -kInf, -5.0f, -0.0001f}) {
        // Each bad interval is tried with and without the voice file. The live dog is looked at
        // only in the cases that have the file; the stored values must be right in both.
        for (const bool voice : {false, true}) {
            cases.push_back(
                {voice ? "hostile interval of a spawned dog" : "hostile interval, no voice",
                 "VA_ANIMAL_INTERVAL_0",
                 [interval](PreferenceStore& p) {
                     // SaveDog comes first because it writes an interval of 5 to the same key; the
                     // other way round it would undo the damage.
                     SaveDog(p);
                     p.SetFloat("VA_ANIMAL_INTERVAL_0", interval);
                 },
                 [voice](HostileValuesTest&, Engine& e) {
                     // The default of 10 must be in the store as well. Even -0.0001, so close to
                     // zero, is replaced, while the payout of 1 beside it stays.
                     EXPECT_EQ(e.prefs().GetFloat("VA_ANIMAL_INTERVAL_0"), 10.0f);
                     EXPECT_EQ(e.prefs().GetInt("VA_ANIMAL_MONEY_0"), 1);
                     // The 30 frames are half a second, too short for an interval of 10. Paying 1
                     // ten times a second would already have brought about 5.
                     EXPECT_EQ(Money(e), 0.0f) << "no payout within the first second";
                     // Without a voice file the case ends with the stored values.
                     if (!voice) return;
                     ASSERT_NE(Dog(e), nullptr);
                     EXPECT_EQ(Dog(e)->speakInterval, 10.0f);
                 },
                 voice});
        }
    }
    cases.push_back({"negative payout of a dog", "VA_ANIMAL_MONEY_0",
                     [](PreferenceStore& p) {
                         SaveDog(p);
                         p.SetInt("VA_ANIMAL_MONEY_0", -3);
                     },
                     [](HostileValuesTest&, Engine& e) {
                         // -3 becomes 0, so the dog pays nothing and never takes money away. Its
                         // interval of 5 was fine and must survive the repair of its neighbour.
                         EXPECT_EQ(e.prefs().GetInt("VA_ANIMAL_MONEY_0"), 0);
                         EXPECT_EQ(e.prefs().GetFloat("VA_ANIMAL_INTERVAL_0"), 5.0f);
                         ASSERT_NE(Dog(e), nullptr);
                         EXPECT_EQ(Dog(e)->moneyPerTick, 0);
                     },
                     true});
    // A place that does not read as three finite numbers: the dog stands at its spawn point,
    // and that place is stored over the unreadable one.
    for (const char* place : {"nan;nan;nan", "a;b;c", "1;inf;0", ""}) {
        cases.push_back({"unreadable place of the dog", "VA_SPAWN_POS_0",
                         [place](PreferenceStore& p) {
                             SaveDog(p);
                             p.SetString("VA_SPAWN_POS_0", place);
                         },
                         [](HostileValuesTest&, Engine& e) {
                             ASSERT_NE(Dog(e), nullptr);
                             const Vec3 at = Dog(e)->instance->position();
                             EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y));
                             // 1.5 is the x that SaveDog stored, so any other value shows that the
                             // dog is not standing at the old place.
                             EXPECT_NE(at.x, 1.5f);
                             // Built from where the dog really stands, in the store's own x;y;z
                             // form, so the stored text and the object must agree.
                             EXPECT_EQ(e.prefs().GetString("VA_SPAWN_POS_0"),
                                       FormatFloat(at.x) + ";" + FormatFloat(at.y) + ";" +
                                           FormatFloat(at.z));
                             EXPECT_EQ(e.prefs().GetString("VA_ANIMAL_NAME_0"), "Rex");
                         },
                         true});
    }
    // Only one of the four numbers is bad. The check asks no more than that the dog still appears.
    cases.push_back({"unreadable turn of the dog", "VA_SPAWN_ROT_0",
                     [](PreferenceStore& p) {
                         SaveDog(p);
                         p.SetString("VA_SPAWN_ROT_0", "nan;0;0;1");
                     },
                     [](HostileValuesTest&, Engine& e) { ASSERT_NE(Dog(e), nullptr); }, true});
    // Completed steps of another shape: the tutorial starts from its first step.
    for (const char* record : {R"({"ids":5})", R"({"ids":{"a":1}})", R"({"ids":"StartScene"})"}) {
        // The check is empty: one warning, no error and a game that keeps running are all that is
        // asked here.
        cases.push_back({"completed steps of the wrong shape", "UniversalTutorial2D.CompletedSteps",
                         CompletedSteps(record), [](HostileValuesTest&, Engine&) {}});
    }
    // Two of the three entries are not text, yet the whole record may give only one warning.
    cases.push_back({"completed steps that are not text", "UniversalTutorial2D.CompletedSteps",
                     CompletedSteps(R"({"ids":[5,"StartScene",null]})"),
                     [](HostileValuesTest&, Engine&) {}});
    // A saw record of an unknown version: its fields are read, the repair so far is kept.
    for (const char* version : {"99", "0", "\"1\"", "1.5"}) {
        // The version is put into the JSON as it is written here, so 99 and 0 are whole numbers,
        // "1" in quotes is text and 1.5 is a fraction. The rest of the record is sound.
        cases.push_back({"saw record of an unknown version", "SawMiniGame_Save_State",
                         [version](PreferenceStore& p) {
                             p.SetString(
                                 "SawMiniGame_Save_State",
                                 std::string(R"({"version":)") + version +
                                     R"(,"barnLevel":1,"currentFill":0.5,"goldSawEndUtcTicks":0})");
                         },
                         [](HostileValuesTest&, Engine& e) {
                             auto* saw = e.FindFirst<SawMiniGame>(true);
                             ASSERT_NE(saw, nullptr);
                             // A stored fill above the level's target is cut to the target, so the
                             // 0.5 is expected whole only if the target is at least that.
                             EXPECT_FLOAT_EQ(saw->currentFill(), std::min(0.5f, saw->targetFill()));
                         }});
    }
    // Counts of starts: a negative one counts from 0, one at the int limit does not overflow.
    for (const char* key : {"la_sessions_total", "ILP_TotalSessions"}) {
        for (const int stored : {-5, std::numeric_limits<int>::max()}) {
            cases.push_back({"damaged count of starts", key,
                             [key, stored](PreferenceStore& p) { p.SetInt(key, stored); },
                             [key, stored](HostileValuesTest&, Engine& e) {
                                 // The launch counts itself: -5 is taken as 0 and becomes 1, while
                                 // the largest int stays where it is instead of wrapping round to
                                 // a negative number.
                                 EXPECT_EQ(e.prefs().GetInt(key),
                                           stored < 0 ? 1 : std::numeric_limits<int>::max());
                             }});
        }
    }
    // A tractor branch beyond what the phase needs, or below 0, is clamped and said.
    for (const int stored : {-3, 1000}) {
        cases.push_back({"tractor branch out of range", "Upgrade_Motor_Level",
                         [stored](PreferenceStore& p) { p.SetInt("Upgrade_Motor_Level", stored); },
                         [](HostileValuesTest&, Engine& e) {
                             auto* t = e.FindFirst<TractorUpgradeSystem>(true);
                             ASSERT_NE(t, nullptr);
                             // Catches the -3. The line after it catches the 1000: a single branch
                             // filled far beyond its need must not carry the tractor to the next
                             // phase.
                             EXPECT_GE(t->UpgradeOfType(0)->level, 0);
                             EXPECT_EQ(t->tractorLevel, 1) << "a phase is not skipped";
                         }});
    }
    return cases;
}

TEST_F(HostileValuesTest, EachHostileValueReadsSafelyWithOneWarning) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        // The last run's engine goes first: its analytics writer may still be filling the folder.
        engine_.reset();
        // Emptied for each case, so neither stored keys nor a dog's voice file from the case
        // before can reach this one.
        std::filesystem::remove_all(dir_.path());
        std::filesystem::create_directories(dir_.path());
        Start();
        // A sound value next to the damaged one. It would be lost if the game answered a bad value
        // by throwing the whole store away.
        engine().prefs().SetInt("Unrelated", 42);
        c.store(engine().prefs());
        // If the damage did not reach the store, the launch below would test a healthy save.
        ASSERT_TRUE(engine().prefs().Flush());
        if (c.dogVoice) {
            // A plain square wave that changes sign every 20 samples: 0 to 19 are -8000, 20 to 39
            // are 8000, and so on.
            std::vector<int16_t> samples(8000);
            for (size_t i = 0; i < samples.size(); ++i)
                samples[i] = static_cast<int16_t>((i / 20) % 2 ? 8000 : -8000);
            const std::vector<uint8_t> bytes = BuildVoiceFile(16000, samples, 256);
            // Written after Start, which provides the data folder's path, and before Launch, so
            // the file is there when the saved dog is restored.
            const auto path = engine().files().Root() / "Voices" / "dog_voice.adpcm";
            std::filesystem::create_directories(path.parent_path());
            // The stream is a temporary, so it is closed at the end of this statement and the file
            // is complete before the launch.
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<std::streamsize>(bytes.size()));
        }

        Launch("en", /*withArt=*/true);
        // Time enough for a fault that shows only while the game runs, such as a payout that comes
        // too fast or a warning repeated each frame.
        Frames(30);
        c.check(*this, engine());
        // Exactly one: none would mean the value was changed in silence, and more would mean it is
        // reported again on later reads.
        EXPECT_EQ(WarningsAbout(c.warning), 1u);
        EXPECT_FALSE(AnyError());
        EXPECT_EQ(engine().prefs().GetInt("Unrelated"), 42) << "the sound values are kept";
    }
}

}  // namespace
}  // namespace farm::test
