#pragma once
// When a chest can be opened again. Its cooldown counts from its stamp in the level model, or
// from now when the stamp lies in the future (the clock was set back, the file edited), so that
// no stamp locks a chest for longer than its cooldown.
#include <cstdint>
#include <optional>
#include <vector>

#include "progression/PlayerRecords.h"

namespace game {

struct ChestCooldown {
    // Whole seconds since 1970-01-01 00:00:00 UTC.
    static std::int64_t Now();
    // The moment chest p_id unlocks: min(stamp, p_now) + p_cooldown for the first stamp of that
    // chest; nothing without a stamp or when p_cooldown is 0 or less.
    static std::optional<std::int64_t> UnlockTime(const std::vector<ChestTimestamp>& p_stamps,
                                                  int p_id, int p_cooldown, std::int64_t p_now);
    // Seconds until then, 0 when the chest can be opened now.
    static std::int64_t SecondsLeft(const std::vector<ChestTimestamp>& p_stamps, int p_id,
                                    int p_cooldown, std::int64_t p_now);
};

}  // namespace game
