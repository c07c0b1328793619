#pragma once
// The device's clocks on a desktop: SDL's performance counter and the system wall clock.
#include "platform/time.h"

namespace farm {

class SdlClock final : public Clock {
  public:
    SdlClock();
    double RealSeconds() override;
    int64_t UtcNowTicks() override;

  private:
    unsigned long long start_;
    double frequency_;
};

}  // namespace farm
