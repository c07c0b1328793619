#pragma once
// The fatal half of the desktop crash reports: on a crash signal (or an uncaught exception, which
// ends in abort) one JSON line with a symbolised stack trace is appended to the crash file, then
// the signal's default action ends the process. The handler itself only reads memory prepared in
// advance and calls write(): the unwinding is libunwind's signal-safe local cursor, and function
// names come from a table of the executable's symbols (libelf) built off the frame at arming.
// A build without FARM_CRASH_REPORTS has no handler: arming does nothing, and a crash ends the
// process as it would anyway, leaving the breadcrumbs and non-fatal reports already written.
#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/workers.h"

namespace farm {

/// Points the handler at `file` (opened now, kept open) and installs it once per process. The
/// symbol table is read by a job of `workers` (null: now, on this thread). The signal handler is
/// the process's by nature: the last arming wins. Returns the arming's number.
int ArmFatalCrashHandler(const std::filesystem::path& file,
                         std::shared_ptr<Workers> workers = nullptr);
/// Stops writing reports when `arming` is still the last one (the signals then end the process
/// as they would without the handler); the symbol table is finished first, so that the
/// workers may go.
void DisarmFatalCrashHandler(int arming);
/// Keeps `message` (cut to 255 bytes) among the last breadcrumbs a fatal report carries. Main
/// thread; never allocates.
void NoteBreadcrumbForFatalReport(std::string_view message);
/// Whether this build writes fatal reports (FARM_CRASH_REPORTS).
bool FatalCrashReportsBuilt();
/// Waits until the symbol table is built (tests; a crash before then prints bare addresses).
bool WaitForCrashSymbols();

}  // namespace farm
