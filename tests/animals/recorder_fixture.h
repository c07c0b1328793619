#pragma once
// A recorder on an engine whose microphone is the headless test device, fed from generated WAVs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "animals/voice_animal_recorder.h"
#include "backends/headless/test_microphone.h"
#include "engine/wav_file.h"
#include "platform/storage.h"
#include "tests/engine/engine_fixture.h"

namespace farm::test {

/// Little-endian int32 at `offset`.
inline int32_t ReadInt32(const std::vector<uint8_t>& bytes, size_t offset) {
    return static_cast<int32_t>(uint32_t{bytes[offset]} | uint32_t{bytes[offset + 1]} << 8 |
                                uint32_t{bytes[offset + 2]} << 16 |
                                uint32_t{bytes[offset + 3]} << 24);
}

inline std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& path) {
    std::vector<uint8_t> out;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return out;
    uint8_t buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
        out.insert(out.end(), buffer, buffer + n);
    std::fclose(f);
    return out;
}

inline void WriteFileBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    if (!bytes.empty())
        std::fwrite(bytes.data(), 1, bytes.size(), f);  // no data pointer when empty
    std::fclose(f);
}

/// A sine of `amplitude` (0..1 of full scale) as 16-bit samples.
inline std::vector<int16_t> Sine(int rate, double seconds, double hz, double amplitude) {
    std::vector<int16_t> out(static_cast<size_t>(rate * seconds));
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<int16_t>(
            std::lround(amplitude * 32767 * std::sin(2 * std::numbers::pi * hz * i / rate)));
    return out;
}

class RecorderTest : public EngineTest {
  protected:
    RecorderTest() {
        mic = std::make_shared<TestMicrophone>();
        engine().AddSystem(std::make_shared<Microphone>(mic, engine().log()));
        agree = &engine().CreateObject("objectAgree");
        recorder = &engine().CreateObject("VoiceRecorder").AddComponent<VoiceAnimalRecorder>();
        recorder->objectAgree = agree;
        recorder->VoiceConfirmed.Add([this](VoiceAnimalType t) { confirmed.push_back(t); });
    }

    /// Writes `samples` as a WAV file and feeds it to the microphone.
    void FeedWav(const std::vector<int16_t>& samples, int rate = 16000) {
        const std::string path = (dir_.path() / "feed.wav").string();
        std::string error;
        ASSERT_TRUE(WriteWav16MonoFile(path, rate, samples, error)) << error;
        ASSERT_TRUE(mic->FeedWav(path, error)) << error;
    }
    /// Records and runs frames until the scheduled stop has passed.
    void RecordWhole() {
        recorder->Record();
        ASSERT_TRUE(recorder->IsRecording());
        Frames(recorder->durationSeconds * 60 + 10);
        ASSERT_FALSE(recorder->IsRecording());
    }
    std::filesystem::path VoicePath(const char* file) const {
        return engine_->files().Root() / "Voices" / file;
    }
    /// Lines at `level` that read exactly `text`.
    int Logged(LogLevel level, const std::string& text) {
        int n = 0;
        for (const LogLine& line : engine().log().Lines())
            n += line.level == level && line.text == text;
        return n;
    }

    std::shared_ptr<TestMicrophone> mic;
    GameObject* agree = nullptr;
    VoiceAnimalRecorder* recorder = nullptr;
    std::vector<VoiceAnimalType> confirmed;
};

}  // namespace farm::test
