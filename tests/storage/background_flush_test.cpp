// Flushes that write on the store's writer thread: what a flush copies, what waits for the disk,
// how failures come back to the frame thread, and what a steady flush costs the heap.
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine.h"
#include "platform/storage.h"
#include "tests/storage/storage_fixture.h"
#include "tests/support/allocation_counter.h"

namespace farm::test {
namespace {

class BackgroundFlushTest : public StorageTest {
  protected:
    std::filesystem::path File() const { return dir_ / "prefs.json"; }
    // A non-empty folder where the temporary file goes: every write fails, even for root.
    void BlockSaves() { std::filesystem::create_directories(dir_ / "prefs.json.tmp" / "in"); }
    void AllowSaves() { std::filesystem::remove_all(dir_ / "prefs.json.tmp"); }
    PreferenceStore::EntryMap OnDisk() {
        Log log;
        log.SetEcho(false);
        return PreferenceStore(File(), log).Entries();
    }
    std::optional<PreferenceStore::Value> Stored(const std::string& key) {
        const PreferenceStore::EntryMap entries = OnDisk();
        const auto it = entries.find(key);
        if (it == entries.end()) return std::nullopt;
        return it->second;
    }
};

TEST_F(BackgroundFlushTest, AFlushWritesTheValuesAsTheyStoodWhenItWasCalled) {
    {
        PreferenceStore store(File(), log_);
        store.SetInt("Wheat", 1);
        store.SetString("Name", "Rex");
        store.Flush();
        // Changed after the flush and never flushed: not part of the snapshot being written.
        store.SetInt("Wheat", 2);
        store.DeleteKey("Name");
    }  // destruction waits for the write under way
    PreferenceStore reopened(File(), log_);
    EXPECT_EQ(reopened.GetInt("Wheat"), 1);
    EXPECT_EQ(reopened.GetString("Name"), "Rex");
    EXPECT_FALSE(std::filesystem::exists(dir_ / "prefs.json.tmp"));
    EXPECT_EQ(Count(LogLevel::Error), 0u);
}

TEST_F(BackgroundFlushTest, ABurstOfFlushesEndsWithTheNewestStateOnDisk) {
    PreferenceStore store(File(), log_);
    for (int i = 0; i < 500; ++i) {
        store.SetInt("n", i);
        // Sizes that grow and shrink, so a snapshot written over a longer earlier one would show.
        store.SetString("payload", std::string(static_cast<size_t>(10 + (i * 53) % 3000), 'p'));
        if (i % 7 == 0) store.DeleteKey("sometimes");
        if (i % 7 == 3) store.SetFloat("sometimes", static_cast<float>(i) * 0.25f);
        EXPECT_TRUE(store.Flush()) << i;
    }
    ASSERT_TRUE(store.FlushAndWait());
    EXPECT_FALSE(store.IsDirty());
    EXPECT_EQ(OnDisk(), store.Entries());
    EXPECT_EQ(Stored("n"), PreferenceStore::Value(499));
}

TEST_F(BackgroundFlushTest, QuitAndPauseRightAfterAChangeHaveItOnDisk) {
    struct Case {
        const char* name;
        void (*leave)(Engine&);
    };
    const Case cases[] = {
        {"quit", [](Engine& e) { e.Quit(); }},
        {"pause", [](Engine& e) { e.SetPaused(true); }},
    };
    float money = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        money += 2.5f;
        Engine engine(Engine::Setup{.dataDir = dir_, .echoLog = false});
        engine.RunFrame(1.0 / 60);
        // As a payout does it: a change, a flush that returns before the disk is written.
        engine.prefs().SetFloat("Money", money);
        engine.prefs().Flush();
        c.leave(engine);
        // Read while the engine (and its store) still lives: the leaving itself waited.
        EXPECT_EQ(Stored("Money"), PreferenceStore::Value(money));
        EXPECT_FALSE(engine.prefs().IsDirty());
    }
}

TEST_F(BackgroundFlushTest, FailuresComeBackToTheFrameThreadOncePerRun) {
    Engine engine(Engine::Setup{.dataDir = dir_, .echoLog = false});
    engine.log().StartCapture();
    PreferenceStore& prefs = engine.prefs();
    prefs.SetFloat("Money", 5);
    ASSERT_TRUE(prefs.FlushAndWait());

    int notices = 0;
    bool onFrameThread = true;
    const std::thread::id frameThread = std::this_thread::get_id();
    Subscription sub = prefs.OnWriteFailed.Subscribe([&](const std::string&) {
        ++notices;
        onFrameThread = onFrameThread && std::this_thread::get_id() == frameThread;
    });
    const auto errors = [&] {
        size_t n = 0;
        for (const LogLine& line : engine.log().Lines()) n += line.level == LogLevel::Error;
        return n;
    };

    BlockSaves();
    prefs.SetInt("Wheat", 1);
    EXPECT_TRUE(prefs.Flush()) << "no failure is known yet";
    // Frames alone bring the failure back, without another flush.
    for (int i = 0; i < 10000 && notices == 0; ++i) {
        engine.RunFrame(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(notices, 1);
    EXPECT_TRUE(onFrameThread);
    EXPECT_EQ(errors(), 1u);
    EXPECT_TRUE(prefs.IsDirty());

    // Once the failure is known, no caller is told that a flush is under way without trouble.
    for (int i = 2; i <= 20; ++i) {
        prefs.SetInt("Wheat", i);
        EXPECT_FALSE(prefs.Flush()) << i;
        engine.RunFrame(1.0 / 60);
    }
    EXPECT_FALSE(prefs.FlushAndWait());
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(errors(), 1u);
    EXPECT_EQ(prefs.GetInt("Wheat"), 20);
    EXPECT_FALSE(Stored("Wheat")) << "the last good save stays";
    EXPECT_EQ(Stored("Money"), PreferenceStore::Value(5.0f));

    // Without a new change, the next flush writes the values that failed.
    AllowSaves();
    ASSERT_TRUE(prefs.FlushAndWait());
    EXPECT_TRUE(engine.log().Contains(LogLevel::Info, "works again"));
    EXPECT_EQ(Stored("Wheat"), PreferenceStore::Value(20));

    BlockSaves();
    prefs.SetInt("Wheat", 21);
    EXPECT_FALSE(prefs.FlushAndWait());
    EXPECT_EQ(notices, 2) << "a failure after a good save is news again";
    EXPECT_TRUE(onFrameThread);
    AllowSaves();
}

TEST_F(BackgroundFlushTest, OnSavedTellsTheFrameThreadOnceAWriteIsOnDisk) {
    Engine engine(Engine::Setup{.dataDir = dir_, .echoLog = false});
    PreferenceStore& prefs = engine.prefs();
    std::vector<std::optional<PreferenceStore::Value>> seen;  // the file's Money at each notice
    bool onFrameThread = true;
    const std::thread::id frameThread = std::this_thread::get_id();
    Subscription sub = prefs.OnSaved.Subscribe([&] {
        seen.push_back(Stored("Money"));
        onFrameThread = onFrameThread && std::this_thread::get_id() == frameThread;
    });
    const auto frames = [&](size_t notices) {
        for (int i = 0; i < 10000 && seen.size() < notices; ++i) {
            engine.RunFrame(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };

    // A flush returns before the write; frames alone bring the news, with the file written.
    prefs.SetFloat("Money", 1);
    prefs.Flush();
    frames(1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], PreferenceStore::Value(1.0f));

    // Nothing new to write, and a write that fails: no news.
    prefs.Flush();
    BlockSaves();
    prefs.SetFloat("Money", 2);
    EXPECT_FALSE(prefs.FlushAndWait());
    for (int i = 0; i < 20; ++i) engine.RunFrame(1.0 / 60);
    EXPECT_EQ(seen.size(), 1u);

    // The retry that works is news; so is the pause's save, before the pause returns.
    AllowSaves();
    ASSERT_TRUE(prefs.FlushAndWait());
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], PreferenceStore::Value(2.0f));
    prefs.SetFloat("Money", 3);
    engine.SetPaused(true);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2], PreferenceStore::Value(3.0f));
    EXPECT_TRUE(onFrameThread);
}

TEST_F(BackgroundFlushTest, ASteadyFlushTouchesNoHeapOnEitherThread) {
    PreferenceStore store(File(), log_);
    for (int i = 0; i < 200; ++i) {
        store.SetInt("VA_ANIMAL_MONEY_" + std::to_string(i), i);
        store.SetString("VA_ANIMAL_NAME_" + std::to_string(i), "animal \"" + std::to_string(i));
    }
    int money = 0;
    // The first flushes start the writer and size the snapshot buffers.
    for (int i = 0; i < 5; ++i) {
        store.SetInt("Money", ++money);
        ASSERT_TRUE(store.FlushAndWait());
    }
    const uint64_t before = AllocationCount();
    for (int i = 0; i < 50; ++i) {
        store.SetInt("Money", ++money);
        store.Flush();
        if (i % 10 == 9) store.FlushAndWait();
    }
    const uint64_t allocations = AllocationCount() - before;
    EXPECT_EQ(allocations, 0u);
    ASSERT_TRUE(store.FlushAndWait());
    EXPECT_EQ(Stored("Money"), PreferenceStore::Value(money));
}

}  // namespace
}  // namespace farm::test
