/*
 * Keeps a table of area names and turns a name into one bit of an agent's area mask. The index at
 * which the engine's NavigationAreas service finds the name is the bit position, so "Jump" at
 * index 2 is mask 4. Masks hold indices, not names, so renaming an area leaves agents' bits as
 * they were.
 */
#include "common/NavAreaUtils.h"

#include "platform/Log.h"
#include "platform/SceneObject.h"

namespace game {

NavigationAreas::NavigationAreas(platform::Engine&) {
    _names[0] = "Walkable";
    _names[1] = "Not Walkable";
    _names[2] = "Jump";
}

int NavigationAreas::GetAreaFromName(std::string_view p_name) const {
    // Unnamed slots hold empty strings, so an empty name would otherwise match the first of them.
    if (p_name.empty())
        return -1;
    for (int i = 0; i < AREA_COUNT; ++i) {
        // Names may repeat, and the lowest index wins.
        if (_names[i] == p_name)
            return i;
    }
    return -1;
}

bool NavigationAreas::SetAreaName(int p_index, std::string p_name) {
    if (p_index < 0 || p_index >= AREA_COUNT)
        return false;
    _names[p_index] = std::move(p_name);
    return true;
}

void NavAreaUtils::SetAreaWalkable(NavMeshAgent& p_agent, std::string_view p_area,
                                   bool p_walkable) {
    const int index = p_agent.GetEngine().Service<NavigationAreas>().GetAreaFromName(p_area);
    if (index < 0) {
        // Shifting by the -1 of an unknown name would switch area 31 instead.
        platform::Log::Warning("NavAreaUtils: no navigation area is named \"" +
                               std::string(p_area) + "\"; the area mask of " +
                               p_agent.GetSceneObject().GetName() + " is unchanged");
        return;
    }
    const std::uint32_t bit = std::uint32_t{1} << (index % NavigationAreas::AREA_COUNT);
    if (p_walkable)
        p_agent.areaMask |= bit;
    else
        p_agent.areaMask &= ~bit;
}

}  // namespace game
