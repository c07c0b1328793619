// Preference store: reads by key in a store of the game's size must not touch the heap; a flush
// costs the frame a snapshot, and the writer thread one durable file replace.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/storage.h"
#include "tests/support/allocation_counter.h"

namespace {

// A temporary data folder for the benchmark's store.
struct Folder {
    Folder() {
        std::string pattern = std::filesystem::temp_directory_path() / "farm-bench-XXXXXX";
        path =
            ::mkdtemp(pattern.data()) ? pattern : std::filesystem::temp_directory_path().string();
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

// About 200 keys shaped like the game's: per-animal keys for 15 kinds plus fixed ones.
struct Fixture {
    Fixture() : store(folder.path / "prefs.json", log) {
        log.SetEcho(false);
        const char* intKeys[] = {"VA_ANIMAL_SAVED_", "VA_ANIMAL_MONEY_", "VA_SPAWN_HAS_",
                                 "AnimalPurchaseSystem.Unlocked_", "la_once_animal_"};
        const char* floatKeys[] = {"VA_ANIMAL_INTERVAL_", "VA_SPAWN_SCALE_", "Tractor_Phase_"};
        const char* stringKeys[] = {"VA_ANIMAL_NAME_", "VA_ANIMAL_VOICE_PATH_",
                                    "VA_ANIMAL_NEXT_REWARD_TICKS_", "VA_SPAWN_POS_",
                                    "VA_SPAWN_ROT_"};
        for (int i = 0; i < 15; ++i) {
            for (const char* k : intKeys) Add(k + std::to_string(i), 0);
            for (const char* k : floatKeys) Add(k + std::to_string(i), 1);
            for (const char* k : stringKeys) Add(k + std::to_string(i), 2);
        }
        for (const char* k : {"Money", "Wheat", "S.Music", "S.Sfx", "S.Lang", "Tractor_Level",
                              "Upgrade_Motor_Level", "BarnUpgradeSystem_BarnLevel",
                              "la_sessions_total", "ILP_TotalSessions", "fcm_enabled"}) {
            Add(k, 0);
        }
        store.SetString("WheatPlots_Save",
                        R"({"states":[2,0,1,0],"finishUtcTicks":[0,0,638400000000000000,0]})");
        store.Flush();
    }
    void Add(std::string key, int type) {
        if (type == 0) store.SetInt(key, static_cast<int>(keys.size()));
        if (type == 1) store.SetFloat(key, static_cast<float>(keys.size()) * 0.5f);
        if (type == 2) store.SetString(key, "value of " + key);
        keys.push_back(std::move(key));
    }

    Folder folder;
    farm::Log log;
    farm::PreferenceStore store;
    std::vector<std::string> keys;
};

template <class Read>
void RunReads(benchmark::State& state, Read read) {
    Fixture f;
    std::vector<std::string_view> views(f.keys.begin(), f.keys.end());
    const uint64_t before = farm::test::AllocationCount();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(read(f.store, views[i]));
        if (++i == views.size()) i = 0;
    }
    const uint64_t allocations = farm::test::AllocationCount() - before;
    state.counters["keys"] = static_cast<double>(f.store.Entries().size());
    state.counters["allocs_per_read"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    if (allocations != 0) state.SkipWithError("a read allocated");
}

void BM_GetInt(benchmark::State& state) {
    RunReads(state,
             [](const farm::PreferenceStore& s, std::string_view k) { return s.GetInt(k, -1); });
}
BENCHMARK(BM_GetInt);

void BM_GetFloat(benchmark::State& state) {
    RunReads(state,
             [](const farm::PreferenceStore& s, std::string_view k) { return s.GetFloat(k, -1); });
}
BENCHMARK(BM_GetFloat);

void BM_HasKey(benchmark::State& state) {
    RunReads(state, [](const farm::PreferenceStore& s, std::string_view k) { return s.HasKey(k); });
}
BENCHMARK(BM_HasKey);

void BM_GetIntMissingKey(benchmark::State& state) {
    RunReads(state, [](const farm::PreferenceStore& s, std::string_view) {
        return s.GetInt("VA_ANIMAL_SAVED_99", -1);
    });
}
BENCHMARK(BM_GetIntMissingKey);

// The frame thread's cost of a flush after one changed value: the snapshot into a reused buffer
// and the hand-over to the writer thread, which replaces the file meanwhile (a newer snapshot
// replaces one it has not started). Heap allocations are counted across both threads.
void BM_Flush(benchmark::State& state) {
    Fixture f;
    int money = 0;
    for (int i = 0; i < 3; ++i) {  // starts the writer and sizes the buffers
        f.store.SetInt("Money", ++money);
        f.store.FlushAndWait();
    }
    const uint64_t before = farm::test::AllocationCount();
    for (auto _ : state) {
        f.store.SetInt("Money", ++money);
        if (!f.store.Flush()) state.SkipWithError("flush failed");
    }
    const uint64_t allocations = farm::test::AllocationCount() - before;
    state.counters["allocs_per_flush"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    if (!f.store.FlushAndWait()) state.SkipWithError("flush failed");
    state.counters["file_bytes"] =
        static_cast<double>(std::filesystem::file_size(f.folder.path / "prefs.json"));
}
BENCHMARK(BM_Flush)->Unit(benchmark::kMicrosecond);

// A flush that waits for the disk, as pause and quit do: one durable replace of the whole file
// (write, fsync, two renames, fsync of the folder).
void BM_FlushAndWait(benchmark::State& state) {
    Fixture f;
    int money = 0;
    for (auto _ : state) {
        f.store.SetInt("Money", ++money);
        if (!f.store.FlushAndWait()) state.SkipWithError("flush failed");
    }
}
BENCHMARK(BM_FlushAndWait)->Unit(benchmark::kMicrosecond);

void BM_Load(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        farm::PreferenceStore loaded(f.folder.path / "prefs.json", f.log);
        benchmark::DoNotOptimize(loaded.Entries().size());
    }
}
BENCHMARK(BM_Load)->Unit(benchmark::kMicrosecond);

}  // namespace
