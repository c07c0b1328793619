#include <atomic>

#include "backends/local/fatal_crash_handler.h"

// The build without fatal crash reports (FARM_CRASH_REPORTS off): no signal handler, no stack
// walking, so neither libunwind nor libelf; the crash SDK's other lines are written as ever.
namespace farm {

int ArmFatalCrashHandler(const std::filesystem::path&, std::shared_ptr<Workers>) {
    static std::atomic<int> armings{0};
    return ++armings;
}

void DisarmFatalCrashHandler(int) {}

void NoteBreadcrumbForFatalReport(std::string_view) {}

bool FatalCrashReportsBuilt() {
    return false;
}

bool WaitForCrashSymbols() {
    return false;
}

}  // namespace farm
