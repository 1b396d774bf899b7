/*
 * Renders durations from small patterns and parses numbers and dates without consulting the
 * locale. The duration methods pick a pattern and leave the rendering to FormatSpan. The parsers
 * trim the text, reset the output to its default, and write a result only once the entire text has
 * been accepted. Date parsing moves one shared position through the text with ReadNumber and
 * Expect, and converts to local time only when an ISO date carries a zone.
 */
#include "common/FormatExtensions.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>

namespace game {
namespace {

bool IsBlank(char p_c) {
    // The invariant culture's white space for number parsing: tab to carriage return, space.
    return p_c == ' ' || (p_c >= '\t' && p_c <= '\r');
}

// The result is a view into the caller's text, so it is valid only as long as that text is.
std::string_view Trim(std::string_view p_text) {
    while (!p_text.empty() && IsBlank(p_text.front()))
        p_text.remove_prefix(1);
    while (!p_text.empty() && IsBlank(p_text.back()))
        p_text.remove_suffix(1);
    return p_text;
}

bool IsDigit(char p_c) {
    return p_c >= '0' && p_c <= '9';
}

// Pads with leading zeros but never cuts: 7 at width 2 gives "07", 123 stays "123". Callers pass
// absolute values, because the zeros would be put in front of a minus sign.
std::string Digits(std::int64_t p_value, int p_width) {
    std::string s = std::to_string(p_value);
    if (static_cast<int>(s.size()) < p_width)
        s.insert(0, static_cast<size_t>(p_width) - s.size(), '0');
    return s;
}

}  // namespace

std::string FormatExtensions::FormatSpan(TimeSpan p_span, std::string_view p_pattern) {
    // The components of a negative span are themselves negative, so each is made absolute and the
    // sign is taken from the ticks where it is shown.
    const std::int64_t days = std::llabs(p_span.Days());
    const int hours = std::abs(p_span.Hours());
    const int minutes = std::abs(p_span.Minutes());
    const int seconds = std::abs(p_span.Seconds());
    if (p_pattern.empty()) {
        std::string out = p_span.Ticks < 0 ? "-" : "";
        if (days != 0)
            out += std::to_string(days) + ".";
        out += Digits(hours, 2) + ":" + Digits(minutes, 2) + ":" + Digits(seconds, 2);
        // Ticks below a second, padded to seven places to keep their decimal weight: 1.05 seconds
        // leaves 500,000 ticks, shown as ".0500000".
        const std::int64_t fraction = std::llabs(p_span.Ticks % TimeSpan::TicksPerSecond);
        if (fraction != 0)
            out += "." + Digits(fraction, 7);
        return out;
    }
    std::string out;
    for (size_t i = 0; i < p_pattern.size(); ++i) {
        const char c = p_pattern[i];
        if (c == '\\') {
            // Consumes the escaped character as well, so it is not read as a component; a
            // backslash at the very end adds nothing.
            if (i + 1 < p_pattern.size())
                out += p_pattern[++i];
            continue;
        }
        std::int64_t value = 0;
        switch (c) {
            case 'd':
                value = days;
                break;
            case 'h':
                value = hours;
                break;
            case 'm':
                value = minutes;
                break;
            case 's':
                value = seconds;
                break;
            default:
                out += c;
                continue;
        }
        // At most two equal letters form one component, so "hhh" at 5 hours is read as "hh" and
        // then "h" and gives "055".
        const bool pair = i + 1 < p_pattern.size() && p_pattern[i + 1] == c;
        if (pair)
            ++i;
        out += Digits(value, pair ? 2 : 1);
    }
    return out;
}

std::string FormatExtensions::FormatTime(TimeSpan p_span) {
    // The largest positive component picks the pattern, and smaller units left out of it are
    // dropped, not rounded: 1 hour 59 seconds reads "1h 0m". In the pattern, "d\d" is the day
    // count followed by a literal d.
    if (p_span.Days() > 0)
        return FormatSpan(p_span, "d\\d\\ h\\h");
    if (p_span.Hours() > 0)
        return FormatSpan(p_span, "h\\h\\ m\\m");
    if (p_span.Minutes() > 0)
        return FormatSpan(p_span, "m\\m\\ s\\s");
    return FormatSpan(p_span, "s\\s");
}

std::string FormatExtensions::FormatTimeValidOnly(TimeSpan p_span) {
    const int hours = p_span.Hours();
    const int minutes = p_span.Minutes();
    const int seconds = p_span.Seconds();
    std::string pattern;
    if (hours > 0)
        pattern += "h\\h";
    // This blank depends only on minutes or seconds being present, not on hours, which is why five
    // minutes alone read " 5m" and seven seconds alone collect both blanks.
    if (minutes > 0 || seconds > 0)
        pattern += "\\ ";
    if (minutes > 0)
        pattern += "m\\m";
    if (seconds > 0)
        pattern += "\\ ";
    if (seconds > 0)
        pattern += "s\\s";
    // With no component added the pattern is still empty, which makes FormatSpan use its standard
    // form.
    return FormatSpan(p_span, pattern);
}

bool FormatExtensions::TryParseFloat(std::string_view p_text, float& p_value) {
    p_value = 0.0f;
    std::string_view text = Trim(p_text);
    bool negative = false;
    // The sign is taken off here and applied at the end, because from_chars does not accept a
    // plus. A second sign then fails the digit scan.
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // These names are matched exactly, including case, and a sign before NaN has no effect.
    if (text == "Infinity" || text == "NaN") {
        if (text == "NaN") {
            p_value = std::numeric_limits<float>::quiet_NaN();
        } else {
            p_value = negative ? -std::numeric_limits<float>::infinity()
                               : std::numeric_limits<float>::infinity();
        }
        return true;
    }
    // digits [. digits] [e [sign] digits], with a digit before or after the point.
    size_t i = 0, integral = 0, fraction = 0;
    // The grammar is checked by hand first, because from_chars would also accept names such as
    // "inf" and would stop quietly at trailing text. Counting digits on both sides lets "5." and
    // ".5" through but not ".".
    while (i < text.size() && IsDigit(text[i])) {
        ++i;
        ++integral;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) {
            ++i;
            ++fraction;
        }
    }
    if (integral + fraction == 0)
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        size_t exponent = 0;
        while (i < text.size() && IsDigit(text[i])) {
            ++i;
            ++exponent;
        }
        if (exponent == 0)
            return false;
    }
    if (i != text.size())
        return false;
    const std::string number(text);  // from_chars wants no '+' and parses "5." and ".5"
    double parsed = 0.0;
    const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), parsed);
    if (ptr != number.data() + number.size())
        return false;
    // from_chars reports overflow and underflow with the same code and leaves parsed unchanged, so
    // the exponent's sign tells them apart: "1e-400" becomes 0, "1e400" fails.
    if (ec == std::errc::result_out_of_range) {
        // Too small for a double reads as zero; too large does not fit.
        const bool tiny =
            number.find("e-") != std::string::npos || number.find("E-") != std::string::npos;
        if (!tiny)
            return false;
        parsed = 0.0;
    } else if (ec != std::errc()) {
        return false;
    }
    // The text may fit a double but not a float, as "1e39" does; it is rejected before the
    // narrowing cast.
    if (std::fabs(parsed) > std::numeric_limits<float>::max())
        return false;
    p_value = static_cast<float>(negative ? -parsed : parsed);
    return true;
}

bool FormatExtensions::TryParseInt(std::string_view p_text, int& p_value) {
    p_value = 0;
    std::string_view text = Trim(p_text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || !IsDigit(text.front()))
        return false;
    std::int64_t magnitude = 0;
    for (char c : text) {
        if (!IsDigit(c))
            return false;
        magnitude = magnitude * 10 + (c - '0');
        // Checked after each digit, so the 64-bit magnitude cannot overflow however long the text
        // is. The bound is one above the int maximum to let "-2147483648" through; the same digits
        // without the minus fail the range test below.
        if (magnitude > static_cast<std::int64_t>(std::numeric_limits<int>::max()) + 1)
            return false;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())
        return false;
    p_value = static_cast<int>(value);
    return true;
}

namespace {

// Reads exactly p_min to p_max digits at p_pos.
std::optional<int> ReadNumber(std::string_view p_text, size_t& p_pos, size_t p_min, size_t p_max) {
    // Stops at p_max and leaves further digits unread: "123" with a maximum of 2 gives 12 and
    // leaves "3". When there are fewer than p_min digits, p_pos stays where it was.
    size_t n = 0;
    int value = 0;
    while (p_pos + n < p_text.size() && n < p_max && IsDigit(p_text[p_pos + n])) {
        value = value * 10 + (p_text[p_pos + n] - '0');
        ++n;
    }
    if (n < p_min)
        return std::nullopt;
    p_pos += n;
    return value;
}

bool Expect(std::string_view p_text, size_t& p_pos, char p_c) {
    // The position moves only on a match, so a failed call can be followed by a test for another
    // character.
    if (p_pos < p_text.size() && p_text[p_pos] == p_c) {
        ++p_pos;
        return true;
    }
    return false;
}

// The local date of a universal tick count, through the C library's time zone.
std::optional<std::int64_t> UtcToLocalTicks(std::int64_t p_utcTicks) {
    const std::int64_t epoch = DateTime::FromDate(1970, 1, 1).Ticks;
    // The C library works in whole seconds, so the rest is set aside and added back at the end.
    // Both parts truncate toward zero, which also holds before 1970: half a second earlier gives 0
    // seconds and a remainder of -5,000,000 ticks.
    const std::int64_t seconds = (p_utcTicks - epoch) / TimeSpan::TicksPerSecond;
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (!localtime_r(&t, &local))
        return std::nullopt;
    // tm counts years from 1900 and months from 0.
    const DateTime wall = DateTime::From(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                         local.tm_hour, local.tm_min, local.tm_sec);
    return wall.Ticks + (p_utcTicks - epoch) % TimeSpan::TicksPerSecond;
}

}  // namespace

bool FormatExtensions::TryParseDateTime(std::string_view p_text, DateTime& p_value) {
    p_value = DateTime{};
    const std::string_view text = Trim(p_text);
    size_t pos = 0;
    int year = 0, month = 0, day = 0;
    bool iso = false;
    const auto first = ReadNumber(text, pos, 1, 4);
    if (!first)
        return false;
    // The number of digits read decides the layout: four mean the year comes first, one or two
    // mean the month does, and three match neither branch.
    if (pos == 4 && pos < text.size() && (text[pos] == '-' || text[pos] == '/')) {
        const char sep = text[pos++];
        iso = sep == '-';
        const auto m = ReadNumber(text, pos, 1, 2);
        // The second separator must equal the first, so "2024-03/05" is refused.
        if (!m || !Expect(text, pos, sep))
            return false;
        const auto d = ReadNumber(text, pos, 1, 2);
        if (!d)
            return false;
        year = *first;
        month = *m;
        day = *d;
    } else if (pos <= 2 && Expect(text, pos, '/')) {
        const auto d = ReadNumber(text, pos, 1, 2);
        if (!d || !Expect(text, pos, '/'))
            return false;
        const size_t start = pos;
        const auto y = ReadNumber(text, pos, 4, 4);
        if (!y || pos - start != 4)
            return false;
        month = *first;
        day = *d;
        year = *y;
    } else {
        return false;
    }
    // FromDate turns an invalid date into the minimum date without reporting it, so 30 February
    // has to be caught here.
    if (!DateTime::IsValidDate(year, month, day))
        return false;
    std::int64_t ticks = DateTime::FromDate(year, month, day).Ticks;
    DateTimeKind kind = DateTimeKind::Unspecified;

    if (pos < text.size()) {
        if (!(text[pos] == ' ' || (iso && text[pos] == 'T')))
            return false;
        ++pos;
        while (pos < text.size() && text[pos] == ' ')
            ++pos;
        const auto hour = ReadNumber(text, pos, 1, 2);
        if (!hour || !Expect(text, pos, ':'))
            return false;
        const auto minute = ReadNumber(text, pos, 2, 2);
        if (!minute)
            return false;
        int second = 0;
        std::int64_t fraction = 0;
        if (Expect(text, pos, ':')) {
            const auto s = ReadNumber(text, pos, 2, 2);
            if (!s)
                return false;
            second = *s;
            if (Expect(text, pos, '.')) {
                int digits = 0;
                while (pos < text.size() && IsDigit(text[pos])) {
                    // Seven digits are exactly one tick; further ones are read past but dropped,
                    // without rounding.
                    if (digits < 7) {
                        fraction = fraction * 10 + (text[pos] - '0');
                        ++digits;
                    }
                    ++pos;
                }
                if (digits == 0)
                    return false;
                // Scales short fractions up to ticks: ".5" is multiplied by ten six times and
                // gives 5,000,000.
                while (digits++ < 7)
                    fraction *= 10;
            }
        }
        int h = *hour;
        while (pos < text.size() && text[pos] == ' ')
            ++pos;
        const std::string_view rest = text.substr(pos);
        if (rest.size() >= 2 && (rest.substr(0, 2) == "AM" || rest.substr(0, 2) == "PM")) {
            if (h < 1 || h > 12)
                return false;
            // The remainder maps 12 to 0 before the half day is added: 12 AM is 0, 12 PM is 12 and
            // 3 PM is 15.
            h = h % 12 + (rest[0] == 'P' ? 12 : 0);
            pos += 2;
        }
        if (h > 23 || *minute > 59 || second > 59)
            return false;
        ticks += TimeSpan::Of(0, h, *minute, second, fraction).Ticks;
        // Without a zone the written time is kept as it is and the kind stays unspecified. A zone
        // after a slash date is left unread and fails the final test.
        if (iso && pos < text.size()) {
            std::int64_t offset = 0;
            if (Expect(text, pos, 'Z')) {
                offset = 0;
            } else if (text[pos] == '+' || text[pos] == '-') {
                const int sign = text[pos++] == '-' ? -1 : 1;
                const auto oh = ReadNumber(text, pos, 2, 2);
                if (!oh || !Expect(text, pos, ':'))
                    return false;
                const auto om = ReadNumber(text, pos, 2, 2);
                if (!om || *oh > 14 || *om > 59)
                    return false;
                offset = sign * TimeSpan::Of(0, *oh, *om, 0).Ticks;
            } else {
                return false;
            }
            // The offset is how far the written time is ahead of universal time, so it is
            // subtracted: 12:00+02:00 is 10:00 universal, which is then moved to the device's
            // zone.
            const auto local = UtcToLocalTicks(ticks - offset);
            if (!local)
                return false;
            ticks = *local;
            kind = DateTimeKind::Local;
        }
    }
    if (pos != text.size() || ticks < 0 || ticks > DateTime::MaxTicks)
        return false;
    p_value = DateTime{ticks, kind};
    return true;
}

}  // namespace game
