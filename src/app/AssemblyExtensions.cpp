/*
 * Climbs from a class through its registered bases to find an instance of a given class template;
 * a class the registry does not find gives false at once.
 */
#include "app/AssemblyExtensions.h"

#include <algorithm>
#include <vector>

namespace game {

bool AssemblyExtensions::IsSubclassOfRawGeneric(const platform::ClassRegistry& p_assembly,
                                                std::type_index p_typeToCheck,
                                                std::string_view p_rawGeneric,
                                                const platform::ClassInfo*& p_foundGenericType) {
    p_foundGenericType = nullptr;
    std::vector<const platform::ClassInfo*> seen;
    for (const platform::ClassInfo* c = p_assembly.Find(p_typeToCheck); c;
         c = p_assembly.BaseOf(*c)) {
        // A base chain that loops back on itself would never end, so a repeated class ends the
        // walk as not found.
        if (std::find(seen.begin(), seen.end(), c) != seen.end())
            break;
        seen.push_back(c);
        if (!c->genericDefinition.empty() && c->genericDefinition == p_rawGeneric) {
            p_foundGenericType = c;
            return true;
        }
    }
    return false;
}

}  // namespace game
