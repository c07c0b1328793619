#pragma once
// The analytics SDK of the desktop build: every event, user property and user id becomes one
// JSON line in "analytics/events.jsonl". The frame thread only formats and queues the line.
#include <span>
#include <string_view>

#include "platform/services.h"

namespace farm {

class JsonLinesFile;

class LocalAnalytics final : public AnalyticsSdk {
  public:
    explicit LocalAnalytics(JsonLinesFile& file) : file_(file) {}

    void SetAnalyticsCollectionEnabled(bool enabled) override { enabled_ = enabled; }
    void LogEvent(std::string_view name) override;
    void LogEvent(std::string_view name, std::span<const AnalyticsParameter> params) override;
    void SetUserProperty(std::string_view name, std::string_view value) override;
    void SetUserId(std::string_view id) override;
    std::span<const std::string_view> ReservedEventPrefixes() const override;

    bool collectionEnabled() const { return enabled_; }

  private:
    void Emit(std::string line);

    JsonLinesFile& file_;
    bool enabled_ = false;  // like the phone's SDK once the app has turned collection off
};

}  // namespace farm
