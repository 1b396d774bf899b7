/*
 * Rounds a date down by subtracting its remainder: at a resolution of 10,000,000, 25,000,000 ticks
 * become 20,000,000.
 */
#include "common/DateTimeExtensions.h"

#include "platform/Log.h"

namespace game {

DateTime DateTimeExtensions::Truncate(DateTime p_date, std::int64_t p_resolution) {
    if (p_resolution <= 0) {
        platform::Log::Warning("Truncate needs a positive resolution; the date is kept");
        return p_date;
    }
    return DateTime{p_date.Ticks - p_date.Ticks % p_resolution, p_date.Kind};
}

}  // namespace game
