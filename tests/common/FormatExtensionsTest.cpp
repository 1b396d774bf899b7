/*
 * Pins down how time spans are written as text, and how floats, ints and dates are read from text
 * whatever the locale. The tests run mostly over tables of cases and name the failing input. A
 * parser returns whether it succeeded and writes its result through a reference, which a failure
 * resets to the default value. The table tests seed that variable with a value no case expects, so
 * an output left untouched shows up.
 */
#include "common/FormatExtensions.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale>
#include <stdexcept>
#include <string_view>

namespace game {
namespace {

// The text starts at the largest unit that is not zero and adds the next one down even if that is
// zero, hence "1h 0m". Smaller units are cut off, not rounded: 23:59:59 stays "23h 59m", and 5
// seconds with 9'999'999 ticks stay "5s". Seconds stand alone, so an empty span gives "0s".
TEST(FormatExtensionsTest, FormatTimeShowsTheTwoLargestUnits) {
    struct Case {
        TimeSpan span;
        const char* expected;
    };
    for (const Case& c : {
             Case{TimeSpan::Of(2, 5, 7, 0), "2d 5h"},
             Case{TimeSpan::Of(0, 0, 3, 7), "3m 7s"},
             Case{TimeSpan::Of(0, 0, 0, 42), "42s"},
             Case{TimeSpan::Of(0, 1, 0, 0), "1h 0m"},
             Case{TimeSpan::Of(0, 0, 0, 59), "59s"},
             Case{TimeSpan::Of(1, 0, 0, 0), "1d 0h"},
             Case{TimeSpan::Of(0, 0, 0, 0), "0s"},
             Case{TimeSpan::Of(0, 23, 59, 59), "23h 59m"},
             Case{TimeSpan::Of(0, 0, 0, 5, 9'999'999), "5s"},
         }) {
        EXPECT_EQ(FormatExtensions::FormatTime(c.span), c.expected) << c.span.Ticks;
    }
}

// The space before a part stays when an earlier part is left out: 7 seconds come out as two spaces
// and "7s", and 2 hours 9 seconds have two spaces between them. Nothing trails after the last
// part. With hours, minutes and seconds all zero the span falls back to its default form, the one
// form here that shows days and fractions.
TEST(FormatExtensionsTest, FormatTimeValidOnlyKeepsOnlyNonZeroParts) {
    struct Case {
        TimeSpan span;
        const char* expected;
    };
    for (const Case& c : {
             Case{TimeSpan::Of(0, 1, 2, 3), "1h 2m 3s"}, Case{TimeSpan::Of(0, 1, 0, 0), "1h"},
             Case{TimeSpan::Of(0, 0, 5, 0), " 5m"}, Case{TimeSpan::Of(0, 0, 0, 7), "  7s"},
             Case{TimeSpan::Of(0, 2, 0, 9), "2h  9s"},
             Case{TimeSpan::Of(3, 1, 0, 0), "1h"},           // days ignored
             Case{TimeSpan::Of(0, 0, 0, 0), "00:00:00"},     // empty pattern
             Case{TimeSpan::Of(1, 0, 0, 0), "1.00:00:00"},   // ditto, with days
             Case{TimeSpan{5'000'000}, "00:00:00.5000000"},  // ditto, a fraction
         }) {
        EXPECT_EQ(FormatExtensions::FormatTimeValidOnly(c.span), c.expected) << c.span.Ticks;
    }
}

// While alive, the process reads numbers with a decimal comma, in the C library and in C++
// streams alike; the locale before comes back afterwards.
class DecimalCommaLocale {
public:
    // Tries several names, since systems install and spell locales differently, and stops at the
    // first that really yields a comma. If none does, the name stays null and the caller has to
    // check it.
    DecimalCommaLocale() {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "es_ES.UTF-8"}) {
            try {
                // Constructing an unknown locale throws. Installing a named one also sets the C
                // library's locale, which is what strtod and localeconv go by.
                std::locale::global(std::locale(name));
            } catch (const std::runtime_error&) {
                continue;  // not on this machine
            }
            if (std::string_view(std::localeconv()->decimal_point) == ",") {
                _name = name;
                return;
            }
        }
        // The loop may have installed a locale that turned out to have no comma, so the former one
        // is put back here as well.
        std::locale::global(_previous);
    }
    ~DecimalCommaLocale() { std::locale::global(_previous); }
    // A copy would restore the old locale on its own destruction, while the original still relies
    // on the comma.
    DecimalCommaLocale(const DecimalCommaLocale&) = delete;
    DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;

    // Null when the machine has no such locale.
    const char* Name() const { return _name; }

private:
    // The call returns the locale it replaces, so this one initializer saves the former locale and
    // installs the classic one.
    std::locale _previous = std::locale::global(std::locale::classic());
    const char* _name = nullptr;
};

TEST(FormatExtensionsTest, TryParseFloatIsInvariant) {
    struct Case {
        const char* text;
        bool ok;
        float value;
    };
    // Lives to the end of the test, so the infinity and NaN checks at the bottom run under the
    // comma too.
    const DecimalCommaLocale comma;
    // Stops the test instead of letting it pass: without such a locale the cases would say nothing
    // about invariance.
    ASSERT_NE(comma.Name(), nullptr)
        << "no decimal-comma locale to test under: tools/install-deps.sh generates de_DE.UTF-8";
    // The locale is in force: the C library itself now reads a comma as the decimal point.
    ASSERT_EQ(std::strtod("1,5", nullptr), 1.5) << comma.Name();
    // Outer blanks, a sign, an exponent and a point with digits on just one side are accepted.
    // Commas, hexadecimal and a blank after the sign are refused. 1e-400 is too small and becomes
    // 0 with success, whereas 1e39 exceeds the largest float, about 3.4e38, and fails.
    for (const Case& c : {
             Case{"1.5", true, 1.5f},
             Case{"1e3", true, 1000.0f},
             Case{" -2.25 ", true, -2.25f},
             Case{"+.5", true, 0.5f},
             Case{"5.", true, 5.0f},
             Case{"1E-2", true, 0.01f},
             Case{"1e-400", true, 0.0f},
             Case{"1,5", false, 0.0f},
             Case{"1,000", false, 0.0f},
             Case{"1.000,5", false, 0.0f},
             Case{"", false, 0.0f},
             Case{"abc", false, 0.0f},
             Case{"1e", false, 0.0f},
             Case{".", false, 0.0f},
             Case{"1.5x", false, 0.0f},
             Case{"0x10", false, 0.0f},
             Case{"1e39", false, 0.0f},
             Case{"- 1", false, 0.0f},
         }) {
        float value = 123.0f;
        EXPECT_EQ(FormatExtensions::TryParseFloat(c.text, value), c.ok) << c.text;
        EXPECT_FLOAT_EQ(value, c.value) << c.text;
    }
    float value = 0.0f;
    EXPECT_TRUE(FormatExtensions::TryParseFloat("-Infinity", value));
    EXPECT_TRUE(std::isinf(value) && value < 0);
    EXPECT_TRUE(FormatExtensions::TryParseFloat("NaN", value));
    // NaN compares unequal even to itself, so an equality check could not work here.
    EXPECT_TRUE(std::isnan(value));
}

TEST(FormatExtensionsTest, TryParseIntAcceptsSignsAndBlanksOnly) {
    struct Case {
        const char* text;
        bool ok;
        int value;
    };
    // The limits are those of a 32-bit int: 2147483647 parses, and one more fails instead of
    // wrapping round. The minimum is written as a subtraction because 2147483648 does not fit an
    // int literal. "1.0" is refused although its value is whole.
    for (const Case& c : {
             Case{"42", true, 42},
             Case{" -7\t", true, -7},
             Case{"+3", true, 3},
             Case{"2147483647", true, 2147483647},
             Case{"-2147483648", true, -2147483647 - 1},
             Case{"2147483648", false, 0},
             Case{"99999999999999999999", false, 0},
             Case{"1.0", false, 0},
             Case{"1,000", false, 0},
             Case{"", false, 0},
             Case{"-", false, 0},
             Case{"12a", false, 0},
         }) {
        int value = 99;
        EXPECT_EQ(FormatExtensions::TryParseInt(c.text, value), c.ok) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(FormatExtensionsTest, TryParseDateTimeReadsTheInvariantForms) {
    struct Case {
        const char* text;
        bool ok;
        DateTime value;
    };
    const DateTime noon = DateTime::From(2023, 7, 14, 12, 30, 15);
    // Dates with the year first take dashes or slashes; 07/14/2023 is read month first, so
    // 14.07.2023 fails. In the twelve-hour form 12:30:15 PM stays at hour 12 and 12:30 AM becomes
    // hour 0. A second has 10'000'000 ticks, so ".5" adds 5'000'000. February 29 passes in 2024, a
    // leap year, and fails in 2023.
    for (const Case& c : {
             Case{"2023-07-14", true, DateTime::FromDate(2023, 7, 14)},
             Case{"2023-07-14 12:30:15", true, noon},
             Case{"2023-07-14T12:30:15", true, noon},
             Case{"2023/07/14 12:30:15", true, noon},
             Case{"07/14/2023 12:30:15", true, noon},
             Case{"07/14/2023 12:30:15 PM", true, noon},
             Case{"07/14/2023 12:30 AM", true, DateTime::From(2023, 7, 14, 0, 30, 0)},
             Case{"2023-07-14T12:30:15.5", true,
                  DateTime{noon.Ticks + 5'000'000, DateTimeKind::Unspecified}},
             Case{"2024-02-29", true, DateTime::FromDate(2024, 2, 29)},
             Case{"2023-02-29", false, {}},
             Case{"2023-13-01", false, {}},
             Case{"2023-07-14 25:00", false, {}},
             Case{"14.07.2023", false, {}},
             Case{"yesterday", false, {}},
             Case{"", false, {}},
         }) {
        DateTime value{77, DateTimeKind::Utc};
        EXPECT_EQ(FormatExtensions::TryParseDateTime(c.text, value), c.ok) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

// A Z or an offset fixes an instant, which is then converted to local time. 13:30:15 at +01:00 is
// 12:30:15 UTC, so both texts must agree. They are compared with each other because the local
// clock reading depends on the machine's zone.
TEST(FormatExtensionsTest, AUniversalTimeParsesToALocalDate) {
    DateTime value;
    ASSERT_TRUE(FormatExtensions::TryParseDateTime("2023-07-14T12:30:15Z", value));
    EXPECT_EQ(value.Kind, DateTimeKind::Local);
    DateTime shifted;
    ASSERT_TRUE(FormatExtensions::TryParseDateTime("2023-07-14T13:30:15+01:00", shifted));
    EXPECT_EQ(shifted, value) << "the same instant";
}

}  // namespace
}  // namespace game
