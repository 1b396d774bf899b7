#pragma once
#include <cstdint>

#include "common/DateTime.h"

namespace game {

class DateTimeExtensions {
public:
    // The date lowered to the greatest multiple of p_resolution ticks not above it; the kind
    // is kept. A resolution that is not positive leaves the date as it is.
    static DateTime Truncate(DateTime p_date, std::int64_t p_resolution);
    static DateTime Truncate(DateTime p_date, TimeSpan p_resolution) {
        return Truncate(p_date, p_resolution.Ticks);
    }
    // Drops every fraction of a second.
    static DateTime TruncateToSeconds(DateTime p_date) {
        return Truncate(p_date, TimeSpan::TicksPerSecond);
    }
};

}  // namespace game
