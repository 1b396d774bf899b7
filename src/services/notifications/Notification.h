#pragma once
// One configured local notification. Times are in seconds.
#include <string>
#include <utility>

namespace game {

struct Notification {
    std::string veltraneId;     // the key that schedules a group of notifications on request
    bool autoSchedule = false;  // scheduled by AutoSchedule
    int id = 0;                 // the id on the device; a later one with the same id replaces it
    std::string title;
    std::string message;
    int triggerIn = 0;  // seconds until the first showing
    int interval = 0;   // seconds between showings; 0 or less shows it once

    Notification() = default;
    Notification(std::string p_veltraneId, bool p_autoSchedule, int p_triggerIn, int p_interval,
                 std::string p_title, std::string p_message, int p_id)
        : veltraneId(std::move(p_veltraneId)),
          autoSchedule(p_autoSchedule),
          id(p_id),
          title(std::move(p_title)),
          message(std::move(p_message)),
          triggerIn(p_triggerIn),
          interval(p_interval) {}
};

}  // namespace game
