#pragma once
// The crash-report SDK of the desktop build: breadcrumbs and non-fatal errors as JSON lines in
// "crash/reports.jsonl"; with collection on, a fatal crash appends its report there too.
#include <memory>
#include <string_view>

#include "platform/services.h"
#include "platform/workers.h"

namespace farm {

class JsonLinesFile;

class LocalCrashReports final : public CrashReportSdk {
  public:
    /// `workers` read the symbol table for fatal reports when collection turns on.
    LocalCrashReports(JsonLinesFile& file, std::shared_ptr<Workers> workers)
        : file_(file), workers_(std::move(workers)) {}
    ~LocalCrashReports() override;
    LocalCrashReports(const LocalCrashReports&) = delete;
    LocalCrashReports& operator=(const LocalCrashReports&) = delete;

    void SetCrashlyticsCollectionEnabled(bool enabled) override;
    void Log(std::string_view message) override;
    void LogException(std::string_view type, std::string_view message) override;

    bool collectionEnabled() const { return enabled_; }

  private:
    JsonLinesFile& file_;
    std::shared_ptr<Workers> workers_;
    bool enabled_ = false;
    int fatalArming_ = 0;  // 0: the fatal handler does not write for this SDK
};

}  // namespace farm
