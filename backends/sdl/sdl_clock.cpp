/*
 * Gives elapsed seconds since construction and UTC ticks since the tick epoch.
 */
#include "backends/sdl/sdl_clock.h"

#include <SDL.h>

#include <chrono>

namespace farm {

SdlClock::SdlClock()
    : start_(SDL_GetPerformanceCounter()),
      frequency_(static_cast<double>(SDL_GetPerformanceFrequency())) {}

double SdlClock::RealSeconds() {
    return static_cast<double>(SDL_GetPerformanceCounter() - start_) / frequency_;
}

int64_t SdlClock::UtcNowTicks() {
    using namespace std::chrono;
    auto sinceUnix = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    // Ten ticks to a microsecond: 1.5 s after the Unix epoch adds 15,000,000 ticks.
    return kUnixEpochTicks + static_cast<int64_t>(sinceUnix) * 10;
}

}  // namespace farm
