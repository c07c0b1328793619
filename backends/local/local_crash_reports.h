#pragma once
// The crash-report SDK of the desktop build: breadcrumbs and non-fatal errors as JSON lines in
// "crash/reports.jsonl".
#include <string_view>

#include "platform/services.h"

namespace farm {

class JsonLinesFile;

class LocalCrashReports final : public CrashReportSdk {
  public:
    explicit LocalCrashReports(JsonLinesFile& file) : file_(file) {}

    void SetCrashlyticsCollectionEnabled(bool enabled) override { enabled_ = enabled; }
    void Log(std::string_view message) override;
    void LogException(std::string_view type, std::string_view message) override;

    bool collectionEnabled() const { return enabled_; }

  private:
    JsonLinesFile& file_;
    bool enabled_ = false;
};

}  // namespace farm
