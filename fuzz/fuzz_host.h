#pragma once
// One headless engine kept for a whole fuzzing run (making one per input would spend the run on
// start-up): a data folder on tmpfs where there is one, a manual clock, and a count of the error
// lines the last input caused. Damaged stored values must end in warnings, never in errors.
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/storage.h"

namespace farm::fuzz {

class FixedSystem final : public SystemServices {
  public:
    std::string SystemLanguage() override { return "en"; }
    bool OpenUrl(const std::string&) override { return true; }
};

class Host {
  public:
    explicit Host(const char* name) {
        std::string base = std::filesystem::exists("/dev/shm")
                               ? "/dev/shm"
                               : std::filesystem::temp_directory_path().string();
        std::string pattern = base + "/farm-fuzz-" + name + "-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        dir_ = pattern;
        clock_ = std::make_shared<ManualClock>();
        engine_ = std::make_unique<Engine>(
            Engine::Setup{.dataDir = dir_,
                          .clock = clock_,
                          .system = std::make_shared<FixedSystem>(),
                          .echoLog = false,
                          .logSink = [this](LogLevel level, std::string_view) {
                              if (level == LogLevel::Error) ++errors_;
                          }});
    }

    Engine& engine() { return *engine_; }
    ManualClock& clock() { return *clock_; }

    /// A fresh start for the next input: no stored values, no errors counted, the clock at its
    /// first reading.
    void Reset() {
        engine_->prefs().DeleteAll();
        clock_->SetUtc(kStartUtc);
        errors_ = 0;
    }
    int errors() const { return errors_; }

    void Frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) {
            clock_->Advance(dt);
            engine_->RunFrame(dt);
        }
    }

    /// The scene `name` built fresh and awake.
    void Load(const std::string& name) {
        engine_->LoadScene(name);
        Frames(1);
    }

  private:
    static constexpr int64_t kStartUtc = kUnixEpochTicks + 1'767'225'600LL * kTicksPerSecond;
    std::filesystem::path dir_;
    std::shared_ptr<ManualClock> clock_;
    std::unique_ptr<Engine> engine_;
    int errors_ = 0;
};

}  // namespace farm::fuzz
