/*
 * Turns each message into printable text, then hands it to the installed sink, or to stderr when
 * none is set. The UTF-8 decoder decides which bytes the escaping step may keep, and the
 * whole-text check walks with the same decoder. Sink and mutex are function-local statics, so
 * logging works even during static initialisation. A capture is a sink that stores entries and
 * puts the earlier sink back when destroyed.
 */
#include "platform/Log.h"

#include <cstdio>
#include <mutex>

namespace platform {
namespace {

// The one process-wide logger; guarded because HTTP workers may log too.
std::mutex& SinkMutex() {
    static std::mutex m;
    return m;
}

// Call with SinkMutex held: the reference gives direct access to the shared sink.
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}

const char* LevelName(LogLevel p_level) {
    switch (p_level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

// Lets Printable copy ordinary messages without decoding them; a carriage return fails here and so
// reaches the escaping loop.
bool IsPlainAscii(std::string_view p_text) {
    for (char c : p_text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && byte != '\n' && byte != '\t') || byte >= 0x7f)
            return false;
    }
    return true;
}

void AppendHex(std::string& p_out, unsigned char p_byte) {
    static constexpr char digits[] = "0123456789abcdef";
    p_out += "\\x";
    p_out += digits[p_byte >> 4];
    p_out += digits[p_byte & 0xf];
}

}  // namespace

int Utf8CharLength(std::string_view p_text) {
    if (p_text.empty())
        return 0;
    const auto lead = static_cast<unsigned char>(p_text[0]);
    if (lead < 0x80)
        return 1;
    int length = 0;
    char32_t code = 0;
    char32_t least = 0;  // the smallest value that needs this many bytes
    if ((lead & 0xe0) == 0xc0) {
        length = 2, code = lead & 0x1f, least = 0x80;
    } else if ((lead & 0xf0) == 0xe0) {
        length = 3, code = lead & 0x0f, least = 0x800;
    } else if ((lead & 0xf8) == 0xf0) {
        length = 4, code = lead & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    if (p_text.size() < static_cast<std::size_t>(length))
        return 0;
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(p_text[i]);
        if ((next & 0xc0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes 3 * 64 + 0x29 =
        // 0xE9.
        code = (code << 6) | (next & 0x3f);
    }
    // The bit patterns alone would let C0 80 through as 0; its value is below the 0x80 that two
    // bytes require, so it is refused.
    if (code < least || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
        return 0;
    return length;
}

bool IsUtf8(std::string_view p_text) {
    for (std::size_t i = 0; i < p_text.size();) {
        const int length = Utf8CharLength(p_text.substr(i));
        if (length == 0)
            return false;
        i += static_cast<std::size_t>(length);
    }
    return true;
}

std::string Log::Printable(std::string_view p_text) {
    if (IsPlainAscii(p_text))
        return std::string(p_text);
    std::string out;
    out.reserve(p_text.size() + 16);
    std::size_t i = 0;
    while (i < p_text.size()) {
        const auto byte = static_cast<unsigned char>(p_text[i]);
        const int length = Utf8CharLength(p_text.substr(i));
        // U+0080 to U+009F are the C1 controls, encoded as C2 80 to C2 9F.
        const bool c1 =
            length == 2 && byte == 0xc2 && static_cast<unsigned char>(p_text[i + 1]) < 0xa0;
        // A C1 control falls through and is escaped byte by byte: C2 85 becomes \xc2, and then 85,
        // now a stray continuation byte, becomes \x85.
        if (length > 1 && !c1) {
            out.append(p_text, i, static_cast<std::size_t>(length));
            i += static_cast<std::size_t>(length);
            continue;
        }
        // Line feeds and tabs lay out a message (some messages span lines); a carriage
        // return could overwrite a line on a terminal.
        if ((length == 1 && byte >= 0x20 && byte != 0x7f) || byte == '\n' || byte == '\t') {
            out += static_cast<char>(byte);
        } else if (byte == '\r') {
            out += "\\r";
        } else {
            AppendHex(out, byte);
        }
        // Advancing a single byte after an escape lets decoding pick up again at the next valid
        // character, so one bad byte does not swallow the text behind it.
        ++i;
    }
    return out;
}

void Log::Write(LogLevel p_level, std::string_view p_message) {
    const std::string line = Printable(p_message);
    std::lock_guard lock(SinkMutex());
    if (CurrentSink()) {
        // The sink runs with the non-recursive mutex held, so it must not log or call SetSink
        // itself. The view it gets points into a local string and has to be copied to be kept.
        CurrentSink()(p_level, line);
        return;
    }
    // Written whole: the text holds no NUL, but printf-style writing would stop at one.
    std::string out = std::string("[") + LevelName(p_level) + "] " + line + "\n";
    std::fwrite(out.data(), 1, out.size(), stderr);
}

Log::Sink Log::SetSink(Sink p_sink) {
    std::lock_guard lock(SinkMutex());
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(p_sink);
    return previous;
}

LogCapture::LogCapture() {
    // The sink holds this object's address, so captures must end in reverse order of creation for
    // each to put back the right predecessor.
    _previous = Log::SetSink([this](LogLevel p_level, std::string_view p_message) {
        _entries.push_back({p_level, std::string(p_message)});
    });
}

LogCapture::~LogCapture() {
    // Taking the mutex in SetSink waits for a Write in progress, so no sink call can still be
    // using _entries when it is freed.
    Log::SetSink(std::move(_previous));
}

bool LogCapture::Contains(std::string_view p_text) const {
    return Count(p_text) > 0;
}

bool LogCapture::Contains(LogLevel p_level, std::string_view p_text) const {
    for (const auto& e : _entries) {
        if (e.level == p_level && e.message.find(p_text) != std::string::npos)
            return true;
    }
    return false;
}

// Counts entries, not occurrences: a message holding the text twice adds one, and an empty text
// matches every entry.
int LogCapture::Count(std::string_view p_text) const {
    int n = 0;
    for (const auto& e : _entries) {
        if (e.message.find(p_text) != std::string::npos)
            ++n;
    }
    return n;
}

}  // namespace platform
