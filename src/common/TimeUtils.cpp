/*
 * Converts between seconds since 1970 and dates counted in ticks, ten million to the second, by
 * adding or subtracting the epoch.
 */
#include "common/TimeUtils.h"

#include <cmath>
#include <string>

#include "platform/Log.h"

namespace game {

DateTime TimeUtils::UnixTimeStampToDateTime(double p_seconds, DateTimeKind p_kind) {
    const DateTime epoch = Epoch(p_kind);
    const double maxSeconds = static_cast<double>(DateTime::MaxTicks - epoch.Ticks) / 1e7;
    const double minSeconds = -static_cast<double>(epoch.Ticks) / 1e7;
    // Must precede the integer casts below, which are undefined for NaN and for values too large.
    if (!std::isfinite(p_seconds) || p_seconds > maxSeconds || p_seconds < minSeconds) {
        platform::Log::Warning("Unix time stamp out of range: " + std::to_string(p_seconds));
        return DateTime{0, p_kind};
    }
    // Present-day stamps times 1e7 exceed what a double holds exactly, so whole seconds are
    // multiplied as integers. For -1.5 the parts are -10,000,000 and -5,000,000 ticks.
    const double whole = std::trunc(p_seconds);
    const auto ticks = static_cast<std::int64_t>(whole) * TimeSpan::TicksPerSecond +
                       static_cast<std::int64_t>((p_seconds - whole) * 1e7);
    return DateTime{epoch.Ticks + ticks, p_kind};
}

double TimeUtils::DateTimeToUnixTimeStamp(DateTime p_time, DateTimeKind p_kind) {
    return (p_time - Epoch(p_kind)).TotalSeconds();
}

}  // namespace game
