#pragma once
// Navigation areas: the named areas of the navigation mesh (up to 32, by index), the agents
// that walk it with a mask of the areas they may cross, and switching one area on or off for an
// agent.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Component.h"
#include "platform/Engine.h"

namespace game {

// Walks the navigation mesh over the areas whose bits are set in its mask.
class NavMeshAgent : public platform::Component {
public:
    std::uint32_t areaMask = 0xFFFFFFFFu;  // every area
};

// The engine's area names: "Walkable" 0, "Not Walkable" 1 and "Jump" 2 unless renamed.
class NavigationAreas : public platform::EngineService {
public:
    static constexpr int AREA_COUNT = 32;

    explicit NavigationAreas(platform::Engine&);

    // The index of the area so named, or -1.
    int GetAreaFromName(std::string_view p_name) const;
    // Names an area; false (and nothing changed) for an index outside 0..31.
    bool SetAreaName(int p_index, std::string p_name);

private:
    std::array<std::string, AREA_COUNT> _names;
};

class NavAreaUtils {
public:
    // Adds the area's bit to the agent's mask when walkable, removes it otherwise. An area the
    // engine does not know leaves the mask as it is, with a warning.
    static void SetAreaWalkable(NavMeshAgent& p_agent, std::string_view p_area, bool p_walkable);
};

}  // namespace game
