#pragma once
// The crash-report SDK of the desktop build: breadcrumbs and non-fatal errors as JSON lines in
// "crash/reports.jsonl"; with collection on, a fatal crash appends its report there too.
#include <string_view>

#include "platform/services.h"

namespace farm {

class JsonLinesFile;

class LocalCrashReports final : public CrashReportSdk {
  public:
    explicit LocalCrashReports(JsonLinesFile& file) : file_(file) {}
    ~LocalCrashReports() override;
    LocalCrashReports(const LocalCrashReports&) = delete;
    LocalCrashReports& operator=(const LocalCrashReports&) = delete;

    void SetCrashlyticsCollectionEnabled(bool enabled) override;
    void Log(std::string_view message) override;
    void LogException(std::string_view type, std::string_view message) override;

    bool collectionEnabled() const { return enabled_; }

  private:
    JsonLinesFile& file_;
    bool enabled_ = false;
    int fatalArming_ = 0;  // 0: the fatal handler does not write for this SDK
};

}  // namespace farm
