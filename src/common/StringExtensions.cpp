/*
 * Strips white space from UTF-8 text by decoding a character at a time, testing its code point and
 * copying the original bytes of those it keeps, so nothing is re-encoded. The overload for
 * optional text only handles the missing case and leaves the work to the other.
 */
#include "common/StringExtensions.h"

namespace game {

bool StringExtensions::IsWhiteSpace(char32_t p_c) {
    return p_c == 0x20 || (p_c >= 0x09 && p_c <= 0x0D) || p_c == 0x85 || p_c == 0xA0 ||
           p_c == 0x1680 || (p_c >= 0x2000 && p_c <= 0x200A) || p_c == 0x2028 || p_c == 0x2029 ||
           p_c == 0x202F || p_c == 0x205F || p_c == 0x3000;
}

std::string StringExtensions::RemoveWhitespace(std::string_view p_text) {
    std::string out;
    out.reserve(p_text.size());
    size_t i = 0;
    while (i < p_text.size()) {
        const auto lead = static_cast<unsigned char>(p_text[i]);
        size_t length = 1;
        char32_t c = lead;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            c = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            c = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            c = lead & 0x07;
        }
        // Tested before the loop so that a character cut off by the end of the text is not read
        // past it.
        bool valid = i + length <= p_text.size();
        for (size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(p_text[i + k]);
            valid = (next & 0xC0) == 0x80;
            // Each following byte adds six bits: E3 80 80 starts as 3, becomes 0xC0 and then
            // 0x3000, a white space whose three bytes are all skipped.
            c = (c << 6) | (next & 0x3F);
        }
        if (!valid) {
            length = 1;
            c = lead;  // a stray byte: kept, never taken for white space
            out += p_text[i];
            i += length;
            continue;
        }
        if (!IsWhiteSpace(c))
            out.append(p_text.substr(i, length));
        i += length;
    }
    return out;
}

std::optional<std::string> StringExtensions::RemoveWhitespace(
    const std::optional<std::string>& p_text) {
    if (!p_text)
        return std::nullopt;
    // The explicit view picks the overload above, as a plain string could convert to either
    // parameter type.
    return RemoveWhitespace(std::string_view(*p_text));
}

}  // namespace game
