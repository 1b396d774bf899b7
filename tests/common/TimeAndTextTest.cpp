/*
 * Runs conversions of dates, Unix times, text and collections against known results, mostly as
 * tables of input and expected value walked by a loop. Dates are checked through their tick count,
 * where one second is 10,000,000 ticks, so results can be compared exactly instead of within a
 * tolerance. The tests share no state. Where a bad argument should be reported, a log capture is
 * opened before the bad calls and its warnings are counted after them, so the order of those lines
 * matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <sstream>
#include <tuple>
#include <vector>

#include "common/CollectionExtensions.h"
#include "common/DateTimeExtensions.h"
#include "common/Locale.h"
#include "common/StringExtensions.h"
#include "common/TimeUtils.h"
#include "platform/Log.h"

namespace game {
namespace {

TEST(DateTimeTest, CalendarRoundTrips) {
    // The dates sit on the edges of the calendar: the first and last day it is asked for, a leap
    // day in 2000, and the March 1st of 1900, a century year without a leap day.
    for (auto [y, m, d] : {std::tuple{1, 1, 1},
                           {1970, 1, 1},
                           {2000, 2, 29},
                           {2023, 12, 31},
                           {9999, 12, 31},
                           {1900, 3, 1}}) {
        const DateTime date = DateTime::FromDate(y, m, d);
        EXPECT_EQ(date.Year(), y);
        EXPECT_EQ(date.Month(), m);
        EXPECT_EQ(date.Day(), d);
    }
    // 719,162 days lie between 0001-01-01 and 1970-01-01; times 864,000,000,000 ticks a day, that
    // gives this number.
    EXPECT_EQ(DateTime::FromDate(1970, 1, 1).Ticks, 621'355'968'000'000'000);
}

TEST(TimeUtilsTest, UnixTimeStampsKeepTheKindAndTickPrecision) {
    struct Case {
        double seconds;
        DateTimeKind kind;
        DateTime expected;
    };
    const std::int64_t epoch = 621'355'968'000'000'000;
    // The fractions .5 and .25 have exact binary forms, so no rounding blurs the tick count: 1.5 s
    // is 15,000,000 ticks. The negative stamp is one whole day before the epoch.
    for (const Case& c : {
             Case{0.0, DateTimeKind::Utc, {epoch, DateTimeKind::Utc}},
             Case{1.5, DateTimeKind::Local, {epoch + 15'000'000, DateTimeKind::Local}},
             Case{-86400.0, DateTimeKind::Unspecified, DateTime::FromDate(1969, 12, 31)},
             Case{1'700'000'000.25,
                  DateTimeKind::Utc,
                  {epoch + 17'000'000'002'500'000, DateTimeKind::Utc}},
         }) {
        EXPECT_EQ(TimeUtils::UnixTimeStampToDateTime(c.seconds, c.kind), c.expected) << c.seconds;
        EXPECT_DOUBLE_EQ(TimeUtils::DateTimeToUnixTimeStamp(c.expected, c.kind), c.seconds);
    }
    // The kind given is not a conversion.
    EXPECT_DOUBLE_EQ(TimeUtils::DateTimeToUnixTimeStamp(
                         DateTime{epoch + 10'000'000, DateTimeKind::Local}, DateTimeKind::Utc),
                     1.0);
}

TEST(TimeUtilsTest, OutOfRangeStampsGiveTheMinimumDateWithAWarning) {
    platform::LogCapture log;
    // NaN compares false with any bound, so it exercises the range check differently from the two
    // huge values.
    for (double bad : {1e300, -1e300, std::nan("")}) {
        EXPECT_EQ(TimeUtils::UnixTimeStampToDateTime(bad, DateTimeKind::Utc),
                  (DateTime{0, DateTimeKind::Utc}));
    }
    EXPECT_EQ(log.Count("out of range"), 3);
}

TEST(DateTimeExtensionsTest, TruncationDropsFractionsAndKeepsTheKind) {
    // The added ticks are 0.9876543 s, just short of a full second: rounding would give 12:30:16,
    // truncation must stay at 12:30:15.
    const DateTime date{DateTime::From(2023, 7, 14, 12, 30, 15).Ticks + 9'876'543,
                        DateTimeKind::Local};
    const DateTime seconds = DateTimeExtensions::TruncateToSeconds(date);
    EXPECT_EQ(seconds,
              (DateTime{DateTime::From(2023, 7, 14, 12, 30, 15).Ticks, DateTimeKind::Local}));
    EXPECT_EQ(DateTimeExtensions::Truncate(date, TimeSpan::TicksPerHour),
              (DateTime{DateTime::From(2023, 7, 14, 12, 0, 0).Ticks, DateTimeKind::Local}));
    // Truncating a date that already lies on the boundary must change nothing.
    EXPECT_EQ(DateTimeExtensions::Truncate(seconds, TimeSpan::TicksPerSecond), seconds);
    // A resolution of zero or less cannot divide the ticks into steps; the date comes back
    // unchanged, with one warning for each of the two calls.
    platform::LogCapture log;
    EXPECT_EQ(DateTimeExtensions::Truncate(date, 0), date);
    EXPECT_EQ(DateTimeExtensions::Truncate(date, -5), date);
    EXPECT_EQ(log.Count("positive resolution"), 2);
}

TEST(StringExtensionsTest, RemovesEveryUnicodeWhiteSpace) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Texts are UTF-8 bytes. Some literals are split because a hex escape takes in every hex digit
    // after it: without the break, the b of "break" or "byte" would become part of the escape. The
    // lone FF byte is not valid UTF-8 and must be kept while the space after it goes.
    for (const Case& c : {
             Case{" a b\tc\n", "abc"},
             Case{"\xC2\xA0no\xE2\x80\x83"
                  "break",
                  "nobreak"},  // no-break space, em space
             Case{"line\xE2\x80\xA8sep\xE3\x80\x80wide", "linesepwide"},
             Case{"\xC2\x85next", "next"},  // next line
             Case{"caf\xC3\xA9 \xE2\x82\xAC", "caf\xC3\xA9\xE2\x82\xAC"},
             Case{"\xE2\x80\x8Bzero-width", "\xE2\x80\x8Bzero-width"},  // not white space
             Case{"bad\xFF byte",
                  "bad\xFF"
                  "byte"},
             Case{"", ""},
         }) {
        EXPECT_EQ(StringExtensions::RemoveWhitespace(std::string_view(c.text)), c.expected)
            << c.text;
    }
    // An absent text stays absent rather than turning into an empty one.
    EXPECT_EQ(StringExtensions::RemoveWhitespace(std::optional<std::string>()), std::nullopt);
    EXPECT_EQ(StringExtensions::RemoveWhitespace(std::optional<std::string>(" x ")), "x");
}

TEST(CollectionExtensionsTest, IndexOfFindsTheFirstMatchOrMinusOne) {
    const std::vector<int> values{4, 7, 9, 7};
    EXPECT_EQ(CollectionExtensions::IndexOf(values, [](int v) { return v == 7; }), 1);
    EXPECT_EQ(CollectionExtensions::IndexOf(values, [](int v) { return v > 100; }), -1);
    // The predicate accepts anything, so -1 here can come only from the collection being empty.
    EXPECT_EQ(CollectionExtensions::IndexOf(std::vector<int>{}, [](int) { return true; }), -1);
    int calls = 0;
    // A list has no random access, so the position has to be counted while walking it.
    const std::list<std::string> names{"a", "b", "c"};
    EXPECT_EQ(CollectionExtensions::IndexOf(names,
                                            [&](const std::string& s) {
                                                ++calls;
                                                return s == "b";
                                            }),
              1);
    EXPECT_EQ(calls, 2) << "stops at the first match";
}

TEST(LocaleTest, IsMissingOnTheDesktop) {
    EXPECT_EQ(Locale::LanguageCode(), std::nullopt);
    EXPECT_EQ(Locale::CountryCode(), std::nullopt);
}

}  // namespace
}  // namespace game
