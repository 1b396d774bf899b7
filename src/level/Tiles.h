#pragma once
// The markers a designer places in a level template. The level reads them when it generates
// its grid; only active markers outside the two holders of LevelParameters count.
#include "platform/Component.h"

namespace game {

// The player base: the characters start here and come back here.
class TilePlayerBase : public platform::Component {};

// An enemy spawn point; becomes an EnemyGenerator with this spawn id.
class TileSpawn : public platform::Component {
public:
    int SpawnId = 1;
};

// A place where a tower can be built.
class TileTowerSlot : public platform::Component {};

// A resource; Id is its row in the Resource sheet.
class TileResource : public platform::Component {
public:
    int Id = 1;
};

}  // namespace game
