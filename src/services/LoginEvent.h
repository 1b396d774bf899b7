#pragma once
// Sent at each start of the game (when tracking is configured and allowed); it has no fields.
#include "services/DwhEventAttribute.h"
#include "services/DwhEventBase.h"

namespace game {

class LoginEvent : public DwhEventBase {
public:
    static DwhEventAttribute Attribute() { return DwhEventAttribute("login"); }
    platform::Json ToJson() const override { return platform::Json::object(); }
};

}  // namespace game
