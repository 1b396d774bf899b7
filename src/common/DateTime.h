#pragma once
// Dates and durations counted in 100-nanosecond ticks, dates from 0001-01-01 00:00:00, with a
// kind that says whether a date is local, universal or unspecified. Kinds are labels: nothing
// here converts between them.
#include <cstdint>

namespace game {

struct TimeSpan {
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;

    std::int64_t Ticks = 0;

    static constexpr TimeSpan FromSeconds(std::int64_t p_seconds) {
        return {p_seconds * TicksPerSecond};
    }
    static constexpr TimeSpan Of(std::int64_t p_days, std::int64_t p_hours, std::int64_t p_minutes,
                                 std::int64_t p_seconds, std::int64_t p_ticks = 0) {
        return {p_days * TicksPerDay + p_hours * TicksPerHour + p_minutes * TicksPerMinute +
                p_seconds * TicksPerSecond + p_ticks};
    }

    // Components, each truncated toward zero (negative for a negative span).
    constexpr std::int64_t Days() const { return Ticks / TicksPerDay; }
    constexpr int Hours() const { return static_cast<int>(Ticks / TicksPerHour % 24); }
    constexpr int Minutes() const { return static_cast<int>(Ticks / TicksPerMinute % 60); }
    constexpr int Seconds() const { return static_cast<int>(Ticks / TicksPerSecond % 60); }
    constexpr double TotalSeconds() const {
        return static_cast<double>(Ticks) / static_cast<double>(TicksPerSecond);
    }
    constexpr bool operator==(const TimeSpan&) const = default;
};

enum class DateTimeKind { Unspecified, Utc, Local };

struct DateTime {
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 end

    std::int64_t Ticks = 0;
    DateTimeKind Kind = DateTimeKind::Unspecified;

    // The midnight starting the given day; {} (the minimum date) for an invalid one.
    static DateTime FromDate(int p_year, int p_month, int p_day,
                             DateTimeKind p_kind = DateTimeKind::Unspecified);
    static DateTime From(int p_year, int p_month, int p_day, int p_hour, int p_minute, int p_second,
                         DateTimeKind p_kind = DateTimeKind::Unspecified);
    static bool IsValidDate(int p_year, int p_month, int p_day);

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(Ticks / TimeSpan::TicksPerHour % 24); }
    int Minute() const { return static_cast<int>(Ticks / TimeSpan::TicksPerMinute % 60); }
    int Second() const { return static_cast<int>(Ticks / TimeSpan::TicksPerSecond % 60); }

    // Differences ignore the kinds, as they do on the platform this mirrors.
    TimeSpan operator-(const DateTime& p_other) const { return {Ticks - p_other.Ticks}; }
    bool operator==(const DateTime&) const = default;
};

}  // namespace game
