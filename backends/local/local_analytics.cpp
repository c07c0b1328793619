/*
 * Turns analytics calls into single JSON lines and queues them on a JsonLinesFile. While
 * collection is off a call returns at once; otherwise it builds its line and gives it to Emit,
 * which throws when the file refuses it. Names and text values go through AppendJsonString, while
 * the fixed keys are written as literals.
 */
#include "backends/local/local_analytics.h"

#include <array>
#include <stdexcept>
#include <string>

#include "backends/local/json_lines_file.h"
#include "platform/json.h"

namespace farm {

namespace {

constexpr std::array<std::string_view, 3> kReserved{"firebase_", "google_", "ga_"};

}  // namespace

void LocalAnalytics::LogEvent(std::string_view name) {
    LogEvent(name, {});
}

void LocalAnalytics::LogEvent(std::string_view name, std::span<const AnalyticsParameter> params) {
    if (!enabled_) return;
    std::string line;
    // An estimate to save reallocations: a 10-character name with 2 parameters reserves 48 + 10 +
    // 64 = 122 bytes. A longer line still grows.
    line.reserve(48 + name.size() + params.size() * 32);
    line += "{\"event\":";
    AppendJsonString(line, name);
    line += ",\"params\":{";
    bool first = true;
    for (const AnalyticsParameter& p : params) {
        // The comma goes before each parameter but the first, so an empty list gives a valid empty
        // object.
        if (!first) line.push_back(',');
        first = false;
        AppendJsonString(line, p.name);
        line.push_back(':');
        // Integers are written bare, so a reader gets 3 and not "3".
        if (const int64_t* i = std::get_if<int64_t>(&p.value))
            line += std::to_string(*i);
        else
            AppendJsonString(line, std::get<std::string>(p.value));
    }
    line += "}}";
    Emit(std::move(line));
}

void LocalAnalytics::SetUserProperty(std::string_view name, std::string_view value) {
    if (!enabled_) return;
    std::string line = "{\"user_property\":";
    AppendJsonString(line, name);
    line += ",\"value\":";
    AppendJsonString(line, value);
    line.push_back('}');
    Emit(std::move(line));
}

void LocalAnalytics::SetUserId(std::string_view id) {
    if (!enabled_) return;
    std::string line = "{\"user_id\":";
    AppendJsonString(line, id);
    line.push_back('}');
    Emit(std::move(line));
}

std::span<const std::string_view> LocalAnalytics::ReservedEventPrefixes() const {
    return kReserved;
}

void LocalAnalytics::Emit(std::string line) {
    // A refused line is an SDK failure the facade turns into a warning.
    if (!file_.Append(std::move(line))) throw std::runtime_error("the analytics backlog is full");
}

}  // namespace farm
