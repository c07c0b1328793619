// A writer killed with SIGKILL at random moments must leave, every time, a store (or a voice file)
// that loads and equals one of the states it flushed; the store's file is never missing.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "animals/voice_file.h"
#include "engine/make_workers.h"
#include "platform/storage.h"
#include "storage_fixture.h"

namespace farm::test {
namespace {

constexpr int kKills = 200;

// Flushed state number n: a counter, a value of each type, and a payload whose size moves with n
// so that a torn write would show as a mismatch rather than a shorter copy of the same text.
void WriteState(PreferenceStore& store, int n) {
    store.SetInt("n", n);
    store.SetFloat("Money", static_cast<float>(n) * 1.5f);
    store.SetString("payload",
                    std::string(static_cast<size_t>(100 + (n * 37) % 4000), 'a' + n % 26));
    if (n % 3 == 0)
        store.DeleteKey("sometimes");
    else
        store.SetInt("sometimes", n);
}

bool IsState(const PreferenceStore& store, int n) {
    Log log;
    log.SetEcho(false);
    PreferenceStore expected(std::filesystem::path("/nonexistent-dir/prefs.json"), log);
    WriteState(expected, n);
    return store.Entries() == expected.Entries();
}

/// Forks a child that runs `loop` until it is killed after a random pause of up to `maxPauseUs`;
/// returns once it is gone.
template <class Loop>
void KillDuring(std::mt19937& rng, int maxPauseUs, Loop loop) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        loop();
        ::_exit(0);
    }
    std::uniform_int_distribution<int> pause(0, maxPauseUs);
    std::this_thread::sleep_for(std::chrono::microseconds(pause(rng)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
}

TEST_F(StorageTest, AStoreKilledWhileFlushingAlwaysReopensAsAFlushedState) {
    std::filesystem::path file = dir_ / "prefs.json";
    std::mt19937 rng(20261230);
    int highest = -1;  // the newest state any reopen has seen; a reopen never goes back further
    for (int kill = 0; kill < kKills; ++kill) {
        // Long enough for a few durable writes on a slow disk (an fsync may take 10 ms) after the
        // writer thread starts, so that kills land before, during and between them.
        KillDuring(rng, 25000, [&] {
            Log childLog;
            childLog.SetEcho(false);
            std::shared_ptr<Workers> workers = DefaultWorkers();
            PreferenceStore store(file, childLog, workers);
            // The game's path: each flush hands a snapshot to the writer and returns, so most
            // snapshots are replaced by newer ones before they are written; the end of a frame
            // runs what inline workers hold.
            for (int n = store.GetInt("n", -1) + 1;; ++n) {
                WriteState(store, n);
                if (!store.Flush()) ::_exit(3);
                workers->RunPending();
            }
        });
        SCOPED_TRACE("kill " + std::to_string(kill));
        // The file itself is there at every moment of a save, so a restart never needs the
        // backup.
        if (highest >= 0) {
            EXPECT_TRUE(std::filesystem::is_regular_file(file));
        }
        Log log;
        log.SetEcho(false);
        log.StartCapture();
        PreferenceStore reopened(file, log);
        for (const LogLine& line : log.Lines()) EXPECT_EQ(line.level, LogLevel::Info) << line.text;
        if (reopened.Entries().empty()) {
            EXPECT_EQ(highest, -1) << "a flushed store came back empty";
            continue;
        }
        int n = reopened.GetInt("n", -1);
        EXPECT_TRUE(IsState(reopened, n)) << "state " << n << " is torn";
        EXPECT_GE(n, highest) << "a reopen went back to an older save";
        highest = std::max(highest, n);
    }
    EXPECT_GT(highest, 0) << "the writer never got a flush done";
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
        EXPECT_EQ(entry.path().string().find(".corrupt"), std::string::npos) << entry.path();
}

std::vector<int16_t> Voice(int n) {
    std::vector<int16_t> samples(static_cast<size_t>(800 + (n % 7) * 1500));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(((i * (n + 3)) % 2000) * 16 - 16000);
    return samples;
}

TEST_F(StorageTest, AVoiceFileKilledWhileWritingIsAlwaysAWholeFileOrAbsent) {
    std::vector<std::vector<uint8_t>> versions;
    for (int n = 0; n < 7; ++n) versions.push_back(BuildVoiceFile(16000, Voice(n), 256));
    std::filesystem::path file = dir_ / "Voices" / "dog_voice.adpcm";
    std::mt19937 rng(7);
    bool seen = false;
    for (int kill = 0; kill < kKills; ++kill) {
        KillDuring(rng, 4000, [&] {
            Log childLog;
            childLog.SetEcho(false);
            PrivateFiles files(dir_, childLog);
            for (size_t n = static_cast<size_t>(kill);; ++n)
                if (!files.WriteAllAtomic(file, versions[n % versions.size()])) ::_exit(3);
        });
        SCOPED_TRACE("kill " + std::to_string(kill));
        PrivateFiles files(dir_, log_);
        std::vector<uint8_t> bytes;
        if (!files.ReadAll(file, bytes)) {
            EXPECT_FALSE(seen) << "a written voice file disappeared";
            continue;
        }
        seen = true;
        bool whole = false;
        for (const auto& v : versions) whole = whole || v == bytes;
        EXPECT_TRUE(whole) << "a torn voice file of " << bytes.size() << " bytes";
        int rate = 0;
        std::vector<int16_t> decoded;
        std::string error;
        EXPECT_TRUE(DecodeVoiceFile(bytes, rate, decoded, error)) << error;
    }
    EXPECT_TRUE(seen);
    EXPECT_EQ(Count(LogLevel::Error), 0u);
}

}  // namespace
}  // namespace farm::test
