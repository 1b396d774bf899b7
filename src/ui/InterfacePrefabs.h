#pragma once
// The interface's templates, registered under their resource paths: the floating message
// ("UI/IngameMessage") and the blocker menu's card ("UI/BlockerCard").
namespace platform {
class Resources;
}

namespace game {

// Registers what is not registered yet.
void RegisterInterfacePrefabs(platform::Resources& p_resources);

}  // namespace game
