#pragma once
// The three playable characters as prefabs: "Characters/CharacterEngineer",
// "Characters/CharacterBuilder" and "Characters/CharacterCarrier", each a character component
// on the root, a CharacterOffset object that turns and a model with its Animator below it.
namespace platform {
class Resources;
}

namespace content {

inline constexpr const char* kEngineerPrefab = "Characters/CharacterEngineer";
inline constexpr const char* kBuilderPrefab = "Characters/CharacterBuilder";
inline constexpr const char* kCarrierPrefab = "Characters/CharacterCarrier";

void RegisterCharacterPrefabs(platform::Resources& p_resources);

}  // namespace content
