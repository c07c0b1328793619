/*
 * Writes breadcrumbs and non-fatal errors as JSON lines, and keeps the fatal crash handler armed
 * while collection is on.
 */
#include "backends/local/local_crash_reports.h"

#include <string>

#include "backends/local/fatal_crash_handler.h"
#include "backends/local/json_lines_file.h"
#include "platform/json.h"

namespace farm {

// Ends the arming before this object goes, in case collection was never turned off.
LocalCrashReports::~LocalCrashReports() {
    if (fatalArming_) DisarmFatalCrashHandler(fatalArming_);
}

void LocalCrashReports::SetCrashlyticsCollectionEnabled(bool enabled) {
    enabled_ = enabled;
    // The kept number is both the state and the key for disarming: enabling again while one is
    // held does not arm twice.
    if (enabled && !fatalArming_) {
        fatalArming_ = ArmFatalCrashHandler(file_.file(), workers_);
    } else if (!enabled && fatalArming_) {
        DisarmFatalCrashHandler(fatalArming_);
        fatalArming_ = 0;
    }
}

void LocalCrashReports::Log(std::string_view message) {
    if (!enabled_) return;
    // The breadcrumb goes to the fatal handler as well as the file; with collection off neither
    // gets it.
    NoteBreadcrumbForFatalReport(message);
    std::string line = "{\"breadcrumb\":";
    AppendJsonString(line, message);
    line.push_back('}');
    file_.Append(std::move(line));
}

void LocalCrashReports::LogException(std::string_view type, std::string_view message) {
    if (!enabled_) return;
    std::string line = "{\"non_fatal\":{\"type\":";
    AppendJsonString(line, type);
    line += ",\"message\":";
    AppendJsonString(line, message);
    line += "}}";
    file_.Append(std::move(line));
}

}  // namespace farm
