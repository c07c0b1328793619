// The busiest steady state of the main scene (15 animals speaking, eight plots growing, the timer
// panel open with the meter running) must not touch the heap: a frame that allocates fails here.
// Every frame counts, those whose payouts save the wallet too: a flush copies the values into
// reused buffers and the store's writer thread replaces the file without allocating either, and
// a routine started (a speech) takes its frame from the engine's pool.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>

#include "engine/routine_frames.h"
#include "platform/storage.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/full_main_scene.h"

namespace farm::test {
namespace {

/// Changes whenever the file is replaced (a flush writes aside and renames over).
struct FileStamp {
    ino_t inode = 0;
    long long nanos = 0;
    bool operator==(const FileStamp&) const = default;
};
FileStamp StampOf(const char* path) {
    struct stat s {};
    if (stat(path, &s) != 0) return {};
    return {s.st_ino, static_cast<long long>(s.st_mtim.tv_sec) * 1000000000LL + s.st_mtim.tv_nsec};
}

TEST(FullSceneSteadyState, TenSecondsOfFramesAllocateNothing) {
    FullMainScene scene("farm-test-full-scene-alloc");
    ASSERT_TRUE(scene.ready()) << scene.error();
    // Ten seconds first: every queue and buffer of the frame reaches its working size once (the
    // payouts' floating texts are made the first time each animal is paid).
    for (int frame = 0; frame < 600; ++frame) scene.Frame();
    const std::string file = scene.engine().prefs().File().string();
    // Ten seconds: every animal starts and ends a speech and is paid twice, the plots' labels
    // refresh many times and the meter measures throughout.
    int mostSpeaking = 0;
    uint64_t allocated = 0;
    const FileStamp start = StampOf(file.c_str());
    for (int frame = 0; frame < 600; ++frame) {
        const uint64_t before = AllocationCount();
        scene.Frame();
        allocated += AllocationCount() - before;
        if (frame % 30 == 0) mostSpeaking = std::max(mostSpeaking, scene.SpeakingAnimals());
    }
    scene.engine().prefs().FlushAndWait();  // the last payout's write may still be under way
    EXPECT_EQ(allocated, 0u);
    // Every routine the scene ran (speeches, the tutorial's typing) took its frame from the pool.
    const auto& frames = scene.engine().routineFrames().stats();
    EXPECT_GT(frames.pooled, 0u);
    EXPECT_EQ(frames.onHeap, 0u) << "a routine's frame of " << frames.largest
                                 << " bytes was made on the heap";
    std::string why;
    EXPECT_TRUE(scene.StillBusy(why)) << why;
    EXPECT_GT(mostSpeaking, 0) << "no animal spoke: the scene is not the busy one";
    EXPECT_FALSE(StampOf(file.c_str()) == start)
        << "no payout saved the wallet: the animals did not earn";
}

}  // namespace
}  // namespace farm::test
