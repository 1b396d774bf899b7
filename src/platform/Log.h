#pragma once
// The platform logger: three levels, one sink. Tests swap the sink with a LogCapture.
// Messages reach the sink as printable UTF-8 (line feeds and tabs kept): a NUL, another
// control character or a byte that is not UTF-8 is written as an escape, so no line can be cut
// short or garble the terminal.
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

    // p_text with every byte that is not printable UTF-8, a line feed or a tab escaped: "\r",
    // and "\xNN" for the rest (NUL, other control characters, DEL, C1 controls, stray bytes).
    static std::string Printable(std::string_view p_text);

    // Replaces the sink and returns the previous one; an empty sink restores stderr.
    static Sink SetSink(Sink p_sink);
};

// The length in bytes of the well-formed UTF-8 character at the start of p_text (1 to 4), or
// 0 when p_text is empty or starts with a byte sequence UTF-8 does not have (a stray
// continuation byte, an overlong form, a surrogate, a value past U+10FFFF, a cut sequence).
int Utf8CharLength(std::string_view p_text);
// Whether the whole of p_text is well-formed UTF-8.
bool IsUtf8(std::string_view p_text);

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
