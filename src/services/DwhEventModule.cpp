/*
 * Cuts a demangled type name down to the part after its last "::".
 */
#include "services/DwhEventModule.h"

#include "platform/ClassRegistry.h"

namespace game {

std::string EventClassName(const std::type_info& p_type) {
    const std::string full = platform::DemangledName(p_type);
    // "game::LoginEvent" has its last "::" at 4, so the name starts at 6.
    const std::size_t colon = full.rfind("::");
    return colon == std::string::npos ? full : full.substr(colon + 2);
}

}  // namespace game
