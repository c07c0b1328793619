/*
 * Hands each message to stderr, to an in-memory list and to the registered sinks, in that order;
 * the first two depend on flags. Contains searches only that list, so it finds nothing written
 * while capturing was off.
 */
#include "platform/log.h"

#include <cstdio>

namespace farm {

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void Log::Write(LogLevel level, std::string_view text) {
    if (echo_) {
        std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(LogLevelName(level).size()),
                     LogLevelName(level).data(), static_cast<int>(text.size()), text.data());
    }
    if (capturing_) lines_.push_back({level, std::string(text)});
    // Index loop: a sink may add or remove sinks while it runs.
    for (size_t i = 0; i < sinks_.size(); ++i) {
        // Copied because the running sink may change sinks_ and so move or destroy its own entry.
        // A sink added meanwhile also gets this message.
        auto sink = sinks_[i].sink;
        sink(level, text);
    }
}

// Ids count upwards, so removing one sink leaves the others' ids valid.
int Log::AddSink(Sink sink) {
    sinks_.push_back({nextId_, std::move(sink)});
    return nextId_++;
}

void Log::RemoveSink(int id) {
    std::erase_if(sinks_, [id](const Entry& e) { return e.id == id; });
}

bool Log::Contains(std::string_view text) const {
    for (const auto& line : lines_)
        if (line.text.find(text) != std::string::npos) return true;
    return false;
}

bool Log::Contains(LogLevel level, std::string_view text) const {
    for (const auto& line : lines_)
        if (line.level == level && line.text.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace farm
