#pragma once
// Frame time as components read it, and the device clocks the engine reads it from.
#include <cmath>
#include <cstdint>

namespace farm {

/// 100-nanosecond ticks since 0001-01-01 00:00 UTC.
inline constexpr int64_t kTicksPerSecond = 10'000'000;
/// Ticks at 1970-01-01 00:00 UTC.
inline constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

struct Time {
    float deltaTime = 0;          ///< game time of this frame (scaled)
    float unscaledDeltaTime = 0;  ///< real time of this frame, capped like deltaTime
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;  ///< a stalled frame counts as at most this long
    double time = 0;                       ///< game seconds since start (scaled)
    double unscaledTime = 0;
    double fixedTime = 0;
    double realtimeSinceStartup = 0;  ///< from the device's monotonic clock
    int64_t frameCount = 0;
    bool inFixedStep = false;
    /// How far this frame lies between the last fixed step and the next, 0..1: what is left of
    /// the frame's game time after its fixed steps, in steps. Drawn positions blend by it.
    float fixedStepFraction = 0;
};

/// The device's clocks. The engine reads them once per frame; tests and scripted runs move them.
class Clock {
  public:
    virtual ~Clock() = default;
    /// Monotonic seconds since some fixed point.
    virtual double RealSeconds() = 0;
    /// Wall clock in UTC ticks.
    virtual int64_t UtcNowTicks() = 0;
};

/// A clock that moves only when told to: tests and the scripted runner.
class ManualClock final : public Clock {
  public:
    explicit ManualClock(int64_t utcTicks = kUnixEpochTicks + 1'767'225'600LL * kTicksPerSecond)
        : utc_(utcTicks) {}
    double RealSeconds() override { return real_; }
    int64_t UtcNowTicks() override { return utc_; }
    /// Moves both clocks on by `seconds` (a simulated frame).
    void Advance(double seconds) {
        real_ += seconds;
        AdvanceUtc(seconds);
    }
    /// Moves only the wall clock (the device's clock is changed, or the app was closed). Parts of
    /// a tick carry over, so sixty frames of 1/60 s make exactly one second.
    void AdvanceUtc(double seconds) {
        double ticks = seconds * kTicksPerSecond + tickCarry_;
        auto whole = static_cast<int64_t>(std::floor(ticks));
        tickCarry_ = ticks - static_cast<double>(whole);
        utc_ += whole;
    }
    void SetUtc(int64_t ticks) {
        utc_ = ticks;
        tickCarry_ = 0;
    }

  private:
    double real_ = 0;
    double tickCarry_ = 0;
    int64_t utc_;
};

}  // namespace farm
