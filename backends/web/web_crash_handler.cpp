#include <emscripten.h>

#include <algorithm>
#include <atomic>
#include <string>

#include "backends/local/fatal_crash_handler.h"

// The page's fatal crash reports. Once the wasm has trapped or aborted nothing in it runs again,
// so the report is written by the page's script (crash_reports.js), from what is handed to it
// here beforehand: the crash file's path and the last breadcrumbs. The stack's function names
// are the wasm module's own (its name section), read off the browser's stack trace.
namespace farm {

namespace {

constexpr size_t kCrumbSize = 256;
std::atomic<int> lastArming{0};

}  // namespace

int ArmFatalCrashHandler(const std::filesystem::path& file, std::shared_ptr<Workers>) {
    const int arming = ++lastArming;
    EM_ASM(
        {
            if (Module.farmCrash) Module.farmCrash.file = UTF8ToString($0);
        },
        file.c_str());
    return arming;
}

void DisarmFatalCrashHandler(int arming) {
    if (arming != lastArming.load()) return;
    EM_ASM({
        if (Module.farmCrash) Module.farmCrash.file = null;
    });
}

void NoteBreadcrumbForFatalReport(std::string_view message) {
    const size_t len = std::min(message.size(), kCrumbSize - 1);
    EM_ASM(
        {
            if (Module.farmCrash) Module.farmCrash.note(UTF8ToString($0, $1));
        },
        message.data(), len);
}

bool FatalCrashReportsBuilt() {
    return true;
}

bool WaitForCrashSymbols() {
    return true;  // the names travel in the module
}

}  // namespace farm
