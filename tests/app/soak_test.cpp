// A day of play in one session: every animal owned and earning, the eight plots planted and
// harvested again and again while the device's clock moves a quarter of an hour between short
// stretches of frames. The wallet ends where the rules put it, and neither the process (memory,
// open files) nor the data folder grows along the way.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "animals/voice_animal_keys.h"
#include "animals/voice_animal_passive_income_runner.h"
#include "animals/voice_file.h"
#include "app_fixture.h"
#include "backends/local/json_lines_file.h"
#include "core/currency_storage.h"
#include "farm/wheat_plots_system.h"
#include "platform/storage.h"
#include "tests/support/animal_voices.h"

#if defined(__SANITIZE_ADDRESS__)
#define FARM_SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FARM_SOAK_ASAN 1
#endif
#endif

namespace farm::test {
namespace {

constexpr int kSteps = 96;               // a quarter of an hour each: 24 hours
constexpr double kStepUtcSeconds = 900;  // the device's clock between stretches of play
constexpr int kFramesPerStep = 600;      // ten seconds of play in each
constexpr int kWarmUpSteps = 8;          // buffers reach their working size first
constexpr float kStartMoney = 100000;

int64_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    int64_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<int64_t>(::sysconf(_SC_PAGESIZE));
}

int OpenFiles() {
    int n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
    return n;
}

/// Every file of the data folder by its path inside it, with its size.
std::map<std::string, uintmax_t> FolderFiles(const std::filesystem::path& dir) {
    std::map<std::string, uintmax_t> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
        if (e.is_regular_file())
            out[std::filesystem::relative(e.path(), dir).string()] = e.file_size();
    return out;
}

uintmax_t Total(const std::map<std::string, uintmax_t>& files) {
    uintmax_t sum = 0;
    for (const auto& [name, size] : files) sum += size;
    return sum;
}

class SoakTest : public AppTest {
  protected:
    // On tmpfs where there is one: every payout saves the wallet, and the fsync of a few thousand
    // flushes on a busy disk would be most of the run.
    SoakTest() {
        std::string pattern = std::filesystem::is_directory("/dev/shm")
                                  ? "/dev/shm/farm-soak-XXXXXX"
                                  : (dir() / "soak-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) data_ = pattern;
    }
    ~SoakTest() override {
        session.reset();
        std::error_code ec;
        if (!data_.empty()) std::filesystem::remove_all(data_, ec);
    }
    const std::filesystem::path& data() const { return data_; }

    /// All fifteen animals owned with a voice, each paying 1..3 every 3..9 s; the tutorial done.
    void OwnEveryAnimal() {
        std::vector<int16_t> voice(16000);
        for (size_t i = 0; i < voice.size(); ++i)
            voice[i] = static_cast<int16_t>(6000 * std::sin(0.05 * static_cast<double>(i)));
        const std::vector<uint8_t> file = BuildVoiceFile(16000, voice, 256);
        WriteEveryAnimalVoice(data() / "Voices", file);
        for (int i = 0; i < kVoiceAnimalTypeCount; ++i) {
            const auto type = static_cast<VoiceAnimalType>(i);
            interval[i] = static_cast<float>(3 + i % 7);
            money[i] = 1 + i % 3;
            prefs[animal_keys::Key(animal_keys::kSaved, type)] = {{"int", 1}};
            prefs[animal_keys::Key(animal_keys::kInterval, type)] = {{"float", interval[i]}};
            prefs[animal_keys::Key(animal_keys::kMoney, type)] = {{"int", money[i]}};
        }
        prefs["Money"] = {{"float", kStartMoney}};
        prefs["UniversalTutorial2D.StartSetupDone"] = {{"int", 1}};
        prefs["UniversalTutorial2D.IntroActsCompleted"] = {{"int", 1}};
        prefs["UniversalTutorial2D.CompletedSteps"] = {
            {"string",
             R"({"ids":["StartScene","WalkToPlots","HarvestingWheat","WalkToTrader","SellWheat",)"
             R"("PlantWheat","BuyAnimal","RecordAnimal","TutorialDone"]})"}};
    }

    /// The session, with the stored values above written before its first start.
    ScenarioSession& Game() {
        if (!session) {
            ScenarioOptions options;
            options.dataDir = data();
            options.baseDir = dir();
            options.echoLog = false;
            options.prefs = prefs;
            session = std::make_unique<ScenarioSession>(options);
            std::string error;
            EXPECT_TRUE(session->Start(error)) << "the game did not start: " << error;
        }
        return *session;
    }

    /// One scenario step on the session; anything but a pass fails the test.
    void Do(const Json& step) {
        std::string error;
        const StepDef* def = CheckStep(table_, step, error);
        ASSERT_TRUE(def) << step.dump() << ": " << error;
        const StepResult result = RunStep(Game(), *def, step);
        ASSERT_EQ(result.status, StepStatus::Passed) << step.dump() << ": " << result.message;
    }

    std::filesystem::path data_;
    std::unique_ptr<ScenarioSession> session;
    Json prefs = Json::object();
    float interval[kVoiceAnimalTypeCount] = {};
    int money[kVoiceAnimalTypeCount] = {};
};

TEST_F(SoakTest, ADayOfPlayEarnsWhatTheRulesGiveAndGrowsNothing) {
    ASSERT_FALSE(data().empty());
    OwnEveryAnimal();
    ASSERT_TRUE(Game().running());
    Engine& engine = *Game().engine();
    auto* wallet = engine.FindFirst<CurrencyStorage>(true);
    auto* plots = engine.FindFirst<WheatPlotsSystem>(true);
    auto* runner = VoiceAnimalPassiveIncomeRunner::Instance(engine);
    ASSERT_TRUE(wallet && plots && runner);
    ASSERT_GE(plots->plots.size(), 8u);
    const int plotCount = static_cast<int>(plots->plots.size());
    for (int i = 0; i < plotCount; ++i)
        ASSERT_LT(plots->GetCalculatedGrowSecondsForPlot(i), kStepUtcSeconds)
            << "plot " << i << " would not ripen between two stretches of play";

    // Counted from here: each animal's next payout is its timer's time left, then one per
    // interval of frames played.
    const float money0 = wallet->Money();
    const int wheat0 = wallet->Wheat();
    float left0[kVoiceAnimalTypeCount];
    for (int i = 0; i < kVoiceAnimalTypeCount; ++i) {
        left0[i] = runner->TimeLeft(static_cast<VoiceAnimalType>(i));
        ASSERT_GT(left0[i], 0) << "animal " << i << " has no timer";
    }
    double spent = 0;
    int harvests = 0;
    int64_t framesPlayed = 0;
    int64_t rss = 0;
    int files = 0;
    std::map<std::string, uintmax_t> folder;

    for (int step = 0; step < kSteps; ++step) {
        if (step == kWarmUpSteps) {
            rss = ResidentBytes();
            files = OpenFiles();
            folder = FolderFiles(data());
        }
        // Harvest what ripened while the clock moved on, then plant every plot again.
        for (int i = 0; i < plotCount; ++i) {
            if (plots->IsReady(i)) {
                ++harvests;
                ASSERT_NO_FATAL_FAILURE(Do({{"call", "WheatPlotsSystem.Interact"}, {"args", {i}}}));
            }
            ASSERT_EQ(plots->GetState(i), WheatPlotsSystem::PlotState::Idle) << "step " << step;
            spent += plots->GetPlantPrice(i);
            ASSERT_NO_FATAL_FAILURE(Do({{"call", "WheatPlotsSystem.Interact"}, {"args", {i}}}));
            ASSERT_EQ(plots->GetState(i), WheatPlotsSystem::PlotState::Growing) << "step " << step;
        }
        ASSERT_NO_FATAL_FAILURE(Do({{"frames", kFramesPerStep}}));
        framesPlayed += kFramesPerStep;
        ASSERT_NO_FATAL_FAILURE(Do({{"utc_advance", kStepUtcSeconds}}));
        ASSERT_NO_FATAL_FAILURE(Do({{"frames", 1}}));
        framesPlayed += 1;
    }

    // The rules: a payout of the animal's money whenever its timer runs out, one harvest's
    // wheat per ripe plot collected, the plant price per planting.
    const double played = static_cast<double>(framesPlayed) / ScenarioSession::kFramesPerSecond;
    double earned = 0;
    for (int i = 0; i < kVoiceAnimalTypeCount; ++i) {
        const double first = left0[i];
        const double payouts = played >= first ? std::floor((played - first) / interval[i]) + 1 : 0;
        earned += payouts * money[i];
    }
    EXPECT_EQ(harvests, plotCount * (kSteps - 1));
    EXPECT_EQ(wallet->Wheat(), wheat0 + harvests * plots->GetRewardAmount());
    EXPECT_DOUBLE_EQ(wallet->Money(), money0 + earned - spent);
    EXPECT_FLOAT_EQ(engine.prefs().GetFloat("Money"), wallet->Money());
    EXPECT_EQ(engine.prefs().GetInt("Wheat"), wallet->Wheat());

    // Nothing piles up: open files as after the warm-up, no new file in the data folder and at
    // no more on disk than the JSON lines files may hold before they rotate.
    EXPECT_EQ(OpenFiles(), files);
    const std::map<std::string, uintmax_t> after = FolderFiles(data());
    for (const auto& [name, size] : after) {
        // A rotated file is the one file that may appear.
        const bool rotated = name.size() > 2 && name.ends_with(".1") &&
                             folder.count(name.substr(0, name.size() - 2));
        EXPECT_TRUE(folder.count(name) || rotated) << "new file " << name;
    }
    EXPECT_LE(Total(after), Total(folder) + 2 * JsonLinesFile::kDefaultMaxBytes);
#ifndef FARM_SOAK_ASAN
    // Under AddressSanitizer freed memory waits in quarantine and the leak checker stands in.
    EXPECT_LT(ResidentBytes() - rss, 8 << 20)
        << "resident memory grew by " << (ResidentBytes() - rss) / 1024 << " KiB";
#else
    (void)rss;
#endif
}

}  // namespace
}  // namespace farm::test
