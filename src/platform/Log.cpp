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

}  // namespace

void Log::Write(LogLevel p_level, std::string_view p_message) {
    std::lock_guard lock(SinkMutex());
    if (CurrentSink()) {
        CurrentSink()(p_level, p_message);
        return;
    }
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(p_level), static_cast<int>(p_message.size()),
                 p_message.data());
}

Log::Sink Log::SetSink(Sink p_sink) {
    std::lock_guard lock(SinkMutex());
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(p_sink);
    return previous;
}

LogCapture::LogCapture() {
    _previous = Log::SetSink([this](LogLevel p_level, std::string_view p_message) {
        _entries.push_back({p_level, std::string(p_message)});
    });
}

LogCapture::~LogCapture() {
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

int LogCapture::Count(std::string_view p_text) const {
    int n = 0;
    for (const auto& e : _entries) {
        if (e.message.find(p_text) != std::string::npos)
            ++n;
    }
    return n;
}

}  // namespace platform
