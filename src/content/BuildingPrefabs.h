#pragma once
// The prefabs of what is built or found on a level: the tower slot ("Towers/TowerSlot") and
// the tower models, the blocker ("Blockers/Blocker") and one model per Blockers row, the
// resource ("Resources/Resource") with its supply and gas models, and the effects ("Effects/").
namespace platform {
class Resources;
}

namespace content {

void RegisterBuildingPrefabs(platform::Resources& p_resources);

}  // namespace content
