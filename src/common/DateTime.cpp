/*
 * Turns calendar dates into tick counts and back, applying the Gregorian leap-year rules from year
 * 1 on. A date first becomes a number of whole days since 0001-01-01, which is then scaled to
 * ticks. Reading the year, month or day divides the ticks back to days and rebuilds the entire
 * date each time, since nothing is cached.
 */
#include "common/DateTime.h"

namespace game {
namespace {

bool IsLeap(int p_year) {
    return (p_year % 4 == 0 && p_year % 100 != 0) || p_year % 400 == 0;
}

int DaysInMonth(int p_year, int p_month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return p_month == 2 && IsLeap(p_year) ? 29 : kDays[p_month - 1];
}

// Days from 0001-01-01 to the given date.
std::int64_t DayNumber(int p_year, int p_month, int p_day) {
    const std::int64_t y = p_year - 1;
    // y counts the completed years, so this adds the leap days of earlier years only; the given
    // year's own comes in through DaysInMonth.
    std::int64_t days = y * 365 + y / 4 - y / 100 + y / 400;
    for (int m = 1; m < p_month; ++m)
        days += DaysInMonth(p_year, m);
    return days + p_day - 1;
}

struct Civil {
    int year, month, day;
};

Civil FromDayNumber(std::int64_t p_days) {
    // 400-year cycles of 146097 days, then centuries, 4-year cycles and years.
    std::int64_t n = p_days;
    const std::int64_t y400 = n / 146097;
    n %= 146097;
    std::int64_t y100 = n / 36524;
    // The last day of a 400-year cycle would count as a fifth century: 146096 / 36524 is 4.
    // Capping at 3 leaves 36524 days, and the same cap on years below leaves 365, which lands on
    // 31 December of year 400.
    if (y100 == 4)
        y100 = 3;
    n -= y100 * 36524;
    const std::int64_t y4 = n / 1461;
    n %= 1461;
    std::int64_t y1 = n / 365;
    if (y1 == 4)
        y1 = 3;
    n -= y1 * 365;
    Civil c{static_cast<int>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1), 1, 1};
    while (n >= DaysInMonth(c.year, c.month)) {
        n -= DaysInMonth(c.year, c.month);
        ++c.month;
    }
    c.day = static_cast<int>(n) + 1;
    return c;
}

}  // namespace

bool DateTime::IsValidDate(int p_year, int p_month, int p_day) {
    // The month range is tested before DaysInMonth, which indexes its table with the month
    // unchecked.
    return p_year >= 1 && p_year <= 9999 && p_month >= 1 && p_month <= 12 && p_day >= 1 &&
           p_day <= DaysInMonth(p_year, p_month);
}

DateTime DateTime::FromDate(int p_year, int p_month, int p_day, DateTimeKind p_kind) {
    if (!IsValidDate(p_year, p_month, p_day))
        return {0, p_kind};
    return {DayNumber(p_year, p_month, p_day) * TimeSpan::TicksPerDay, p_kind};
}

DateTime DateTime::From(int p_year, int p_month, int p_day, int p_hour, int p_minute, int p_second,
                        DateTimeKind p_kind) {
    DateTime date = FromDate(p_year, p_month, p_day, p_kind);
    date.Ticks += TimeSpan::Of(0, p_hour, p_minute, p_second).Ticks;
    return date;
}

int DateTime::Year() const {
    return FromDayNumber(Ticks / TimeSpan::TicksPerDay).year;
}

int DateTime::Month() const {
    return FromDayNumber(Ticks / TimeSpan::TicksPerDay).month;
}

int DateTime::Day() const {
    return FromDayNumber(Ticks / TimeSpan::TicksPerDay).day;
}

}  // namespace game
