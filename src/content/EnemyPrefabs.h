#pragma once
// The zombies as prefabs: the holder "Characters/CharacterEnemyHolder" (the CharacterEnemy and
// Enemy components, a turning CharacterOffset object with the AssetHolder and the hit box
// below it) and one model per "Model" of the Enemy sheet, each with its Animator on its root.
#include <array>
#include <string_view>

namespace platform {
class Resources;
}

namespace content {

inline constexpr const char* kEnemyHolderPrefab = "Characters/CharacterEnemyHolder";
// The models, under "Characters/".
inline constexpr std::array<std::string_view, 6> kZombieModels = {
    "ZombieWalker", "ZombieRunner", "ZombieBrute", "ZombieWrecker", "ZombieHunter", "ZombieHulk"};

void RegisterEnemyPrefabs(platform::Resources& p_resources);

}  // namespace content
