#pragma once
// Unix time stamps to and from dates. The kind given is the kind of the 1970 epoch; no time
// zone conversion takes place.
#include "common/DateTime.h"

namespace game {

class TimeUtils {
public:
    // 1970-01-01 00:00:00 of p_kind plus p_seconds, whole ticks (fractions below a tick are
    // dropped). Seconds that are not a number or leave the calendar give the minimum date of
    // p_kind, with a warning.
    static DateTime UnixTimeStampToDateTime(double p_seconds, DateTimeKind p_kind);
    // Seconds from 1970-01-01 00:00:00 to p_time; p_kind does not change the result.
    static double DateTimeToUnixTimeStamp(DateTime p_time, DateTimeKind p_kind);
    static DateTime Epoch(DateTimeKind p_kind) { return DateTime::FromDate(1970, 1, 1, p_kind); }
};

}  // namespace game
