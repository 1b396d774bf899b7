#pragma once
// Event tracking: maps event classes to the names they are sent under and hands each event to
// the warehouse service. An event of a class that was never registered, or that declares no
// name, is dropped with a warning.
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <variant>

#include "platform/Json.h"
#include "services/DwhEventAttribute.h"
#include "services/DwhEventModule.h"
#include "services/DwhService.h"

namespace game {

class DwhEventTracking {
public:
    using EventData = std::variant<std::string, platform::Json>;

    // Registers the event classes of the tracking library itself.
    explicit DwhEventTracking(std::unique_ptr<DwhService> p_service);
    virtual ~DwhEventTracking() = default;

    DwhService& GetDwhService() const { return *_dwhService; }

    virtual void Send(const DwhEventBase& p_dwhEvent);
    // What is sent for the event: the base sends the event itself.
    virtual EventData PrepareEventData(const std::string& p_eventName,
                                       const DwhEventBase& p_dwhEvent);

    // The name of a registered class; false (and a warning when asked) for any other.
    bool TryGetEventName(const std::type_info& p_eventType, bool p_logWarning,
                         std::string& p_eventName) const;
    // Registers every concrete class of the module; a class without a name is warned about.
    void AddEventsFromAssembly(const DwhEventModule& p_assembly);

    // The library's own event classes (it defines none).
    static const DwhEventModule& LibraryModule();

private:
    std::unique_ptr<DwhService> _dwhService;
    std::map<std::type_index, DwhEventAttribute> _eventAttributes;
};

}  // namespace game
