/*
 * Converts single JSON values to bool, integers, floating-point numbers and text for the binding
 * templates. Each converter branches on the type stored in the JSON value, and texts go through
 * strict parsers that ignore the locale. A value that does not fit ends in ThrowMismatch, which
 * raises CastError with the value, its type and the target. The functions share no state, so they
 * can be called in any order.
 */
#include "persistence/DataCast.h"

#include <charconv>
#include <cmath>

#include "common/FormatExtensions.h"
#include "platform/ClassRegistry.h"

namespace game::binding {
namespace {

using platform::Json;

// Counts bytes of the value itself; the dots added after a cut come on top, giving at most 67.
constexpr std::size_t kMaxValueText = 64;

// The range from tab to carriage return also covers line feed, vertical tab and form feed.
bool IsSpace(char p_c) {
    return p_c == ' ' || (p_c >= '\t' && p_c <= '\r');
}

// The result is a view into the caller's text, so that text must outlive it. Text of white space
// alone becomes empty.
std::string_view Trim(std::string_view p_text) {
    while (!p_text.empty() && IsSpace(p_text.front()))
        p_text.remove_prefix(1);
    while (!p_text.empty() && IsSpace(p_text.back()))
        p_text.remove_suffix(1);
    return p_text;
}

bool IsDigit(char p_c) {
    return p_c >= '0' && p_c <= '9';
}

// Only p_a is lowered, and only for ASCII letters, so p_b must be given in lower case.
bool EqualsIgnoreCase(std::string_view p_a, std::string_view p_b) {
    if (p_a.size() != p_b.size())
        return false;
    for (std::size_t i = 0; i < p_a.size(); ++i) {
        const char a = p_a[i] >= 'A' && p_a[i] <= 'Z' ? static_cast<char>(p_a[i] + 32) : p_a[i];
        if (a != p_b[i])
            return false;
    }
    return true;
}

// Invariant integer text: white space around, a leading sign, digits. The magnitude and its
// sign, or false when it is no such text or does not fit 64 bits.
bool ParseInteger(std::string_view p_text, bool& p_negative, std::uint64_t& p_magnitude) {
    std::string_view text = Trim(p_text);
    p_negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        p_negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Blank text or a lone sign has no digits and is refused.
    if (text.empty())
        return false;
    p_magnitude = 0;
    for (char c : text) {
        if (!IsDigit(c))
            return false;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tested before multiplying, because unsigned overflow would wrap silently. With
        // 1844674407370955161 collected, a next digit 5 gives exactly the 64-bit maximum and
        // passes; a 6 lowers the bound to 1844674407370955160 and fails.
        if (p_magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10)
            return false;
        p_magnitude = p_magnitude * 10 + digit;
    }
    return true;
}

// Invariant floating-point text: white space around, a leading sign, digits with a decimal
// point and an exponent, or Infinity and NaN; no thousands separators.
bool ParseDouble(std::string_view p_text, double& p_value) {
    std::string_view text = Trim(p_text);
    bool negative = false;
    // The sign is taken off here because from_chars does not accept a leading plus.
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // These two names must match in case. Other spellings that from_chars would take, such as
    // "inf", fail the digit scan below.
    if (text == "Infinity" || text == "NaN") {
        p_value = text == "NaN" ? std::numeric_limits<double>::quiet_NaN()
                                : std::numeric_limits<double>::infinity();
        if (negative)
            p_value = -p_value;
        return true;
    }
    // The scan checks the form before from_chars runs. Digits on both sides of the point are
    // counted together, so "5." and ".5" pass while "." alone does not.
    std::size_t i = 0, digits = 0;
    while (i < text.size() && IsDigit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        const std::size_t start = i;
        while (i < text.size() && IsDigit(text[i]))
            ++i;
        // An exponent mark needs at least one digit after it, so "1e" and "1e+" are refused.
        if (i == start)
            return false;
    }
    if (i != text.size())
        return false;
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number too large for a double, such as "1e999", is an error here and does not become
    // infinity.
    if (error != std::errc() || end != text.data() + text.size())
        return false;
    p_value = negative ? -value : value;
    return true;
}

// Round half to even, as the platform's numeric conversion does (2.5 -> 2, 3.5 -> 4).
double RoundToEven(double p_value) {
    const double rounded = std::round(p_value);
    // std::round moves halves away from zero, so exact halves are rounded at half scale instead:
    // 2.5 becomes 1.25, rounds to 1 and doubles to 2, while 3.5 becomes 1.75, rounds to 2 and
    // doubles to 4. Infinity and NaN fail this test and come back unchanged, so callers must check
    // for them.
    if (std::abs(p_value - std::trunc(p_value)) == 0.5)
        return 2.0 * std::round(p_value / 2.0);
    return rounded;
}

}  // namespace

std::string ValueTypeName(const Json& p_value) {
    // The name tells how the number is stored, not its size: the JSON parser stores 5 as uint64
    // and -5 as int64.
    switch (p_value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "bool";
        case Json::value_t::number_integer:
            return "int64";
        case Json::value_t::number_unsigned:
            return "uint64";
        case Json::value_t::number_float:
            return "double";
        case Json::value_t::string:
            return "string";
        case Json::value_t::array:
            return "list";
        case Json::value_t::object:
            return "map";
        case Json::value_t::binary:
            return "binary";
        case Json::value_t::discarded:
            break;
    }
    return "discarded";
}

std::string ValueText(const Json& p_value) {
    // The replace handler substitutes invalid UTF-8; the default one would throw from inside the
    // building of an error message.
    std::string text = p_value.is_string()
                           ? p_value.get<std::string>()
                           : p_value.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (text.size() > kMaxValueText) {
        text.resize(kMaxValueText);
        text += "...";
    }
    return text;
}

std::string ReadableTypeName(const std::type_info& p_type) {
    return platform::DemangledName(p_type);
}

// Being declared noreturn, it can end a function that returns a value. The text "abc" meant for an
// int32 reads: Cannot convert "abc" (string) to int32.
void ThrowMismatch(const Json& p_value, const std::string& p_target) {
    throw CastError("Cannot convert \"" + ValueText(p_value) + "\" (" + ValueTypeName(p_value) +
                    ") to " + p_target);
}

bool ToBool(const Json& p_value) {
    if (p_value.is_boolean())
        return p_value.get<bool>();
    // Floats come before the general number test, which also matches them: 0.5 read as an integer
    // would be 0 and so false.
    if (p_value.is_number_float())
        return p_value.get<double>() != 0.0;
    if (p_value.is_number())
        return p_value.get<std::int64_t>() != 0;
    if (p_value.is_string()) {
        const std::string_view text = Trim(p_value.get_ref<const std::string&>());
        // Only these two words count, in any case and with white space around. Other texts,
        // including "1" and the empty one, reach the throw at the end.
        if (EqualsIgnoreCase(text, "true"))
            return true;
        if (EqualsIgnoreCase(text, "false"))
            return false;
    }
    ThrowMismatch(p_value, "bool");
}

std::int64_t ToSigned(const Json& p_value, std::int64_t p_min, std::int64_t p_max,
                      const std::string& p_target) {
    std::int64_t value = 0;
    if (p_value.is_boolean()) {
        value = p_value.get<bool>() ? 1 : 0;
    } else if (p_value.is_number_unsigned()) {
        // This branch must precede the is_number_integer one, which also holds for unsigned
        // values; there a value above the int64 maximum would turn negative.
        const auto v = p_value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(p_max))
            ThrowMismatch(p_value, p_target);
        value = static_cast<std::int64_t>(v);
    } else if (p_value.is_number_integer()) {
        value = p_value.get<std::int64_t>();
    } else if (p_value.is_number_float()) {
        const double v = RoundToEven(p_value.get<double>());
        // 2^63 itself is out of range; every double below it converts exactly.
        if (!std::isfinite(v) || v < -9223372036854775808.0 || v >= 9223372036854775808.0)
            ThrowMismatch(p_value, p_target);
        value = static_cast<std::int64_t>(v);
    } else if (p_value.is_string()) {
        bool negative = false;
        std::uint64_t magnitude = 0;
        if (!ParseInteger(p_value.get_ref<const std::string&>(), negative, magnitude))
            ThrowMismatch(p_value, p_target);
        // The negative side reaches one further: 2^63 is allowed after a minus sign, 2^63 - 1
        // without one.
        const std::uint64_t limit =
            negative ? std::uint64_t{1} << 63 : (std::uint64_t{1} << 63) - 1;
        if (magnitude > limit)
            ThrowMismatch(p_value, p_target);
        // The subtraction is done unsigned, where it wraps by definition, so a magnitude of 2^63
        // becomes the lowest int64 without signed overflow.
        value = negative ? static_cast<std::int64_t>(0 - magnitude)
                         : static_cast<std::int64_t>(magnitude);
    } else {
        ThrowMismatch(p_value, p_target);
    }
    // The branches above guarantee only 64 bits; this narrows to the target. For int16, -32768
    // passes and 40000 throws.
    if (value < p_min || value > p_max)
        ThrowMismatch(p_value, p_target);
    return value;
}

std::uint64_t ToUnsigned(const Json& p_value, std::uint64_t p_max, const std::string& p_target) {
    std::uint64_t value = 0;
    if (p_value.is_boolean()) {
        value = p_value.get<bool>() ? 1 : 0;
    } else if (p_value.is_number_unsigned()) {
        value = p_value.get<std::uint64_t>();
    } else if (p_value.is_number_integer()) {
        const auto v = p_value.get<std::int64_t>();
        if (v < 0)
            ThrowMismatch(p_value, p_target);
        value = static_cast<std::uint64_t>(v);
    } else if (p_value.is_number_float()) {
        const double v = RoundToEven(p_value.get<double>());
        // The check follows rounding, so -0.4 becomes negative zero and is accepted as 0, while
        // -0.6 becomes -1 and is refused. The upper bound is 2^64, itself out of range.
        if (!std::isfinite(v) || v < 0.0 || v >= 18446744073709551616.0)
            ThrowMismatch(p_value, p_target);
        value = static_cast<std::uint64_t>(v);
    } else if (p_value.is_string()) {
        bool negative = false;
        // A minus sign is accepted only before zero: "-0" gives 0 and "-1" throws.
        if (!ParseInteger(p_value.get_ref<const std::string&>(), negative, value) ||
            (negative && value != 0))
            ThrowMismatch(p_value, p_target);
    } else {
        ThrowMismatch(p_value, p_target);
    }
    if (value > p_max)
        ThrowMismatch(p_value, p_target);
    return value;
}

float ToFloat(const Json& p_value) {
    if (p_value.is_string()) {
        float value = 0.0f;
        if (!FormatExtensions::TryParseFloat(p_value.get_ref<const std::string&>(), value))
            ThrowMismatch(p_value, "float");
        return value;
    }
    const double value = ToDouble(p_value);
    // Beyond the float range is infinity, as the platform's conversion gives (and a cast of
    // such a double would be undefined).
    if (std::isfinite(value) && std::abs(value) > std::numeric_limits<float>::max())
        return value > 0 ? std::numeric_limits<float>::infinity()
                         : -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

double ToDouble(const Json& p_value) {
    if (p_value.is_boolean())
        return p_value.get<bool>() ? 1.0 : 0.0;
    // Integers beyond 2^53 may lose their last digits: 9007199254740993 becomes 9007199254740992.
    if (p_value.is_number())
        return p_value.get<double>();
    if (p_value.is_string()) {
        double value = 0.0;
        if (ParseDouble(p_value.get_ref<const std::string&>(), value))
            return value;
    }
    ThrowMismatch(p_value, "double");
}

std::string ToText(const Json& p_value) {
    switch (p_value.type()) {
        // Null becomes empty text here, whereas the bool and number converters throw on it.
        case Json::value_t::null:
            return {};
        case Json::value_t::string:
            return p_value.get<std::string>();
        case Json::value_t::boolean:
            return p_value.get<bool>() ? "true" : "false";
        case Json::value_t::number_integer:
            return std::to_string(p_value.get<std::int64_t>());
        case Json::value_t::number_unsigned:
            return std::to_string(p_value.get<std::uint64_t>());
        case Json::value_t::number_float: {
            // The shortest text that reads back as the same number ("5" for 5.0, "0.1").
            char buffer[64];
            const auto [end, error] =
                std::to_chars(buffer, buffer + sizeof buffer, p_value.get<double>());
            return error == std::errc() ? std::string(buffer, end) : std::string();
        }
        // Lists, maps and binary values have no text form and go on to the throw.
        default:
            break;
    }
    ThrowMismatch(p_value, "string");
}

}  // namespace game::binding
