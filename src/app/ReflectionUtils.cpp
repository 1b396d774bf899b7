/*
 * Lists the classes of a registry by namespace and then short name, as pointers to entries the
 * registry holds.
 */
#include "app/ReflectionUtils.h"

#include <algorithm>

namespace game {

std::vector<const platform::ClassInfo*> ReflectionUtils::GetAllTypes(
    const platform::ClassRegistry& p_assembly) {
    std::vector<const platform::ClassInfo*> out;
    for (const auto& c : p_assembly.Classes())
        out.push_back(c.get());
    // Classes equal in both keys keep the registry's order.
    std::stable_sort(out.begin(), out.end(), [](const auto* a, const auto* b) {
        const std::string na = a->Namespace(), nb = b->Namespace();
        if (na != nb)
            return na < nb;
        return a->ShortName() < b->ShortName();
    });
    return out;
}

}  // namespace game
