// The mixer and the microphone run every frame: once warmed up they must not touch the heap.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "backends/headless/null_audio_output.h"
#include "backends/headless/test_microphone.h"
#include "tests/audio/audio_test_util.h"
#include "tests/engine/engine_fixture.h"

namespace {
std::atomic<long> g_allocations{0};
}

namespace {
void* Counted(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
}  // namespace

// Every plain form is replaced, so each allocation and its release pair up.
void* operator new(std::size_t size) {
    if (void* p = Counted(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = Counted(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Counted(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Counted(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace farm {
namespace {

using SteadyState = test::EngineTest;

TEST_F(SteadyState, MixingAndRecordingDoNotAllocatePerFrame) {
    auto& mixer =
        engine().AddSystem(std::make_shared<AudioMixer>(std::make_shared<NullAudioOutput>()));
    auto backend = std::make_shared<TestMicrophone>();
    backend->FeedSamples(test::Tone(16000, 300, 16000, 0.5f), 16000);
    auto& mic = engine().AddSystem(std::make_shared<Microphone>(backend, engine().log()));
    auto recording = mic.Start("", true, 1, 16000);
    for (int i = 0; i < 3; ++i) {
        auto& s = engine().CreateObject("s").AddComponent<AudioSource>();
        s.SetClip(test::MonoClip(test::Tone(8000, 220 * (i + 1), 22050, 0.3f), 22050));
        s.loop = true;
        s.Play();
    }
    auto& micSource = engine().CreateObject("mic").AddComponent<AudioSource>();
    micSource.SetClip(recording);
    micSource.loop = true;
    micSource.Play();
    Frames(10);

    const long before = g_allocations.load();
    for (int i = 0; i < 120; ++i) {
        mic.Pump(1.0 / 60);
        mixer.Produce(engine(), mixer.FramesFor(1.0 / 60));
    }
    EXPECT_EQ(g_allocations.load() - before, 0);
    EXPECT_TRUE(mic.IsRecording(""));
    EXPECT_GT(mixer.framesProduced(), 48000);
}

}  // namespace
}  // namespace farm
