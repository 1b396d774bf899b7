#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace game {

class StringExtensions {
public:
    // The UTF-8 text without any Unicode white space (spaces of every width, line and
    // paragraph separators, tab to carriage return, next line); a missing text stays missing.
    // Bytes that are not valid UTF-8 are kept as they are.
    static std::optional<std::string> RemoveWhitespace(const std::optional<std::string>& p_text);
    static std::string RemoveWhitespace(std::string_view p_text);
    static bool IsWhiteSpace(char32_t p_codePoint);
};

}  // namespace game
