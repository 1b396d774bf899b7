#include "persistence/AbstractData.h"

#include <typeinfo>

#include "app/AppController.h"
#include "platform/ClassRegistry.h"

namespace game {
namespace {

// The registered class of the object, if the live controller's engine knows it.
const platform::ClassInfo* RegisteredClass(const AbstractData& p_data) {
    const AppController* controller = p_data.app();
    if (!controller)
        return nullptr;
    const auto* classes = controller->GetEngine().FindService<platform::ClassRegistry>();
    return classes ? classes->Find(typeid(p_data)) : nullptr;
}

}  // namespace

std::string AbstractData::ToString() const {
    if (const platform::ClassInfo* info = RegisteredClass(*this))
        return info->fullName;
    return platform::DemangledName(typeid(*this));
}

std::string AbstractData::ShortClassName() const {
    if (const platform::ClassInfo* info = RegisteredClass(*this))
        return info->ShortName();
    // "game::Progress" reads as "Progress"; template arguments keep their own qualifiers.
    const std::string name = platform::DemangledName(typeid(*this));
    const auto bracket = name.find('<');
    const auto colon = name.rfind("::", bracket);
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace game
