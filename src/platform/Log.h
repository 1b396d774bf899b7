#pragma once
// The platform logger: three levels, one sink. Tests swap the sink with a LogCapture.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string message;
};

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view p_message) { Write(LogLevel::Info, p_message); }
    static void Warning(std::string_view p_message) { Write(LogLevel::Warning, p_message); }
    static void Error(std::string_view p_message) { Write(LogLevel::Error, p_message); }
    static void Write(LogLevel p_level, std::string_view p_message);

    // Replaces the sink and returns the previous one; an empty sink restores stderr.
    static Sink SetSink(Sink p_sink);
};

// Records every log line while alive (and still forwards nothing to stderr), for tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return _entries; }
    bool Contains(std::string_view p_text) const;
    bool Contains(LogLevel p_level, std::string_view p_text) const;
    int Count(std::string_view p_text) const;
    void Clear() { _entries.clear(); }

private:
    std::vector<LogEntry> _entries;
    Log::Sink _previous;
};

}  // namespace platform
