#pragma once
// An engine whose microphone is the headless test device, and signals of known loudness for it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backends/headless/test_microphone.h"
#include "engine_fixture.h"
#include "platform/audio.h"
#include "platform/handle.h"
#include "platform/ui.h"

namespace farm::test {

/// Alternating +a and -a: its RMS is exactly `amplitude`.
inline std::vector<float> Square(float amplitude, double seconds, int rate = 16000) {
    std::vector<float> out(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < out.size(); ++i) out[i] = i % 2 ? -amplitude : amplitude;
    return out;
}

class MicTest : public EngineTest {
  protected:
    MicTest() { AddMicrophone(); }

    /// The test microphone joins the engine (again after a restart).
    void AddMicrophone() {
        mic = std::make_shared<TestMicrophone>();
        mic->UseClock(clock_);
        engine().AddSystem(std::make_shared<Microphone>(mic, engine().log()));
    }
    void Feed(float amplitude, double seconds = 60) {
        ASSERT_TRUE(mic->FeedSamples(Square(amplitude, seconds), 16000));
    }
    Microphone& microphone() { return *engine().registry().Find<Microphone>(); }

    /// `n` images on objects "Segment0".."Segment<n-1>".
    std::vector<Ref<Image>> MakeSegments(int n) {
        std::vector<Ref<Image>> out;
        for (int i = 0; i < n; ++i)
            out.emplace_back(
                &engine().CreateObject("Segment" + std::to_string(i)).AddComponent<Image>());
        return out;
    }

    std::shared_ptr<TestMicrophone> mic;
};

}  // namespace farm::test
