/*
 * Keeps the table from event type to sent name and uses it to route events. Modules fill the table
 * first; Send then looks up the event's type, lets PrepareEventData shape the payload and passes
 * both to the owned service. A subclass changes what is sent by overriding that one step, and adds
 * its own module after this base is constructed.
 */
#include "services/DwhEventTracking.h"

#include "platform/Log.h"

namespace game {

DwhEventTracking::DwhEventTracking(std::unique_ptr<DwhService> p_service)
    : _dwhService(std::move(p_service)) {
    AddEventsFromAssembly(LibraryModule());
}

const DwhEventModule& DwhEventTracking::LibraryModule() {
    static const DwhEventModule module;
    return module;
}

void DwhEventTracking::AddEventsFromAssembly(const DwhEventModule& p_assembly) {
    for (const DwhEventModule::Class& c : p_assembly.Classes()) {
        if (c.isAbstract)
            continue;
        if (!c.attribute) {
            platform::Log::Warning("Class '" + c.name + "' has no Event attribute!");
            continue;
        }
        // Registering a class again replaces its entry, so adding a module twice does no harm.
        _eventAttributes.insert_or_assign(c.type, *c.attribute);
    }
}

bool DwhEventTracking::TryGetEventName(const std::type_info& p_eventType, bool p_logWarning,
                                       std::string& p_eventName) const {
    auto it = _eventAttributes.find(p_eventType);
    if (it == _eventAttributes.end()) {
        if (p_logWarning) {
            platform::Log::Warning("Class '" + EventClassName(p_eventType) +
                                   "' has no Event attribute and will not be send!");
        }
        return false;
    }
    // The output name is written only on success; after false the caller's string is unchanged.
    p_eventName = it->second.EventName();
    return true;
}

void DwhEventTracking::Send(const DwhEventBase& p_dwhEvent) {
    std::string eventName;
    // typeid on a reference to a polymorphic class gives the event's dynamic type, so the lookup
    // finds the concrete class, not DwhEventBase.
    if (!TryGetEventName(typeid(p_dwhEvent), true, eventName))
        return;
    _dwhService->SendEvent(eventName, PrepareEventData(eventName, p_dwhEvent));
}

DwhEventTracking::EventData DwhEventTracking::PrepareEventData(const std::string&,
                                                               const DwhEventBase& p_dwhEvent) {
    return p_dwhEvent.ToJson();
}

}  // namespace game
