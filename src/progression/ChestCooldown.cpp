/*
 * Works out from a chest's stamp, its cooldown and the current time when it unlocks and how long
 * that takes. The caller passes the time in, so one value of Now can serve several chests.
 */
#include "progression/ChestCooldown.h"

#include <algorithm>
#include <chrono>
#include <limits>

namespace game {

std::int64_t ChestCooldown::Now() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

std::optional<std::int64_t> ChestCooldown::UnlockTime(const std::vector<ChestTimestamp>& p_stamps,
                                                      int p_id, int p_cooldown,
                                                      std::int64_t p_now) {
    if (p_cooldown <= 0)
        return std::nullopt;
    // With p_now 1000 and a cooldown of 300, a stamp of 900 unlocks at 1200, and a stamp of 5000
    // is cut to 1000 and unlocks at 1300.
    const auto stamp = std::find_if(p_stamps.begin(), p_stamps.end(),
                                    [p_id](const ChestTimestamp& p_s) { return p_s.Id == p_id; });
    if (stamp == p_stamps.end())
        return std::nullopt;
    // An edited file may hold any stamp; the sum must not overflow.
    const std::int64_t from = std::min(stamp->Timestamp, p_now);
    if (from < std::numeric_limits<std::int64_t>::min() + p_cooldown)
        return std::numeric_limits<std::int64_t>::min();
    return from + p_cooldown;
}

std::int64_t ChestCooldown::SecondsLeft(const std::vector<ChestTimestamp>& p_stamps, int p_id,
                                        int p_cooldown, std::int64_t p_now) {
    const std::optional<std::int64_t> unlock = UnlockTime(p_stamps, p_id, p_cooldown, p_now);
    // The stamp counts as p_now at the latest, so the result never exceeds p_cooldown.
    return unlock && *unlock > p_now ? *unlock - p_now : 0;
}

}  // namespace game
