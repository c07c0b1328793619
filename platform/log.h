#pragma once
// Developer log: three levels, any number of sinks (stderr, a test capture, the scenario runner).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace farm {

enum class LogLevel { Info, Warning, Error };

/// "info", "warning" or "error".
std::string_view LogLevelName(LogLevel level);

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
  public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    void Info(std::string_view text) { Write(LogLevel::Info, text); }
    void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    void Error(std::string_view text) { Write(LogLevel::Error, text); }
    void Write(LogLevel level, std::string_view text);

    /// Adds a sink; returns its id for RemoveSink.
    int AddSink(Sink sink);
    void RemoveSink(int id);

    /// Keeps every line written from now on in `Lines()` (tests and scripted runs assert on them).
    void StartCapture() { capturing_ = true; }
    const std::vector<LogLine>& Lines() const { return lines_; }
    /// True when a captured line contains `text` (at `level`, when given).
    bool Contains(std::string_view text) const;
    bool Contains(LogLevel level, std::string_view text) const;

    /// Echo lines to stderr (on by default; tests turn it off to keep their output readable).
    void SetEcho(bool echo) { echo_ = echo; }

  private:
    struct Entry {
        int id;
        Sink sink;
    };
    std::vector<Entry> sinks_;
    std::vector<LogLine> lines_;
    int nextId_ = 1;
    bool capturing_ = false;
    bool echo_ = true;
};

}  // namespace farm
