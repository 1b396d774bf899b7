#pragma once
// The name an event class is sent under. An event class declares it as
//   static DwhEventAttribute Attribute() { return DwhEventAttribute("login"); }
// and a class without one is never sent.
#include <string>
#include <utility>

namespace game {

class DwhEventAttribute {
public:
    explicit DwhEventAttribute(std::string p_eventName) : _eventName(std::move(p_eventName)) {}
    const std::string& EventName() const { return _eventName; }

private:
    std::string _eventName;
};

}  // namespace game
