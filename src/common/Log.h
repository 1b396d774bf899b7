#pragma once
// The shared library's logger: warnings in their text form through the engine's logger.
#include <sstream>
#include <string>
#include <string_view>

#include "platform/Log.h"

namespace game {

class Log {
public:
    static void Warning(std::string_view p_message) { platform::Log::Warning(p_message); }
    // Anything that streams: its text form.
    template <class T>
    static void Warning(const T& p_message) {
        std::ostringstream text;
        text << p_message;
        platform::Log::Warning(text.str());
    }
};

}  // namespace game
