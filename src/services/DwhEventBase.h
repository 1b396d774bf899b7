#pragma once
// Base of every tracking event: what an event sends is its own fields as one JSON object.
#include "platform/Json.h"

namespace game {

class DwhEventBase {
public:
    virtual ~DwhEventBase() = default;
    // The event's fields; members that are null are left out of what is sent.
    virtual platform::Json ToJson() const = 0;
};

}  // namespace game
