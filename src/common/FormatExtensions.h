#pragma once
// Duration formatting and parsing that does not depend on the device's language.
#include <string>
#include <string_view>

#include "common/DateTime.h"

namespace game {

class FormatExtensions {
public:
    // "2d 5h" with at least a day, else "1h 0m" with at least an hour, else "3m 7s" with at
    // least a minute, else "42s".
    static std::string FormatTime(TimeSpan p_span);
    // Hours, minutes and seconds, each only when it is not zero ("1h 2m 3s", "1h", " 5m",
    // "  7s"); days are ignored. A span with none of them reads "00:00:00" (the standard form).
    static std::string FormatTimeValidOnly(TimeSpan p_span);

    // Renders a custom duration pattern: d, h, m, s (components without leading zeros), dd,
    // hh, mm, ss (two digits at least); a backslash makes the next character literal. Signs
    // are not shown. An empty pattern gives the standard form "[-][d.]hh:mm:ss[.fffffff]".
    static std::string FormatSpan(TimeSpan p_span, std::string_view p_pattern);

    // Invariant parsing: white space around, a leading sign, a decimal point and an exponent;
    // no thousands separators. False (and p_value 0) when the text is not such a number or
    // does not fit.
    static bool TryParseFloat(std::string_view p_text, float& p_value);
    // White space around and a leading sign; 32-bit range.
    static bool TryParseInt(std::string_view p_text, int& p_value);
    // Dates as "yyyy-MM-dd", "yyyy/MM/dd" or "MM/dd/yyyy", optionally followed (after a blank,
    // or a 'T' for the first) by "HH:mm[:ss[.fffffff]]", an optional AM/PM, and for the ISO
    // form an optional "Z" or "+hh:mm" offset, which gives a local date. False (and the
    // minimum date) otherwise.
    static bool TryParseDateTime(std::string_view p_text, DateTime& p_value);
};

}  // namespace game
