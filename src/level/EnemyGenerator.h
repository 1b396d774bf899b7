#pragma once
// Put by the level on each spawn tile; releases the enemy groups of the waves handed to it.
#include "platform/Component.h"

namespace game {

class EnemyGenerator : public platform::Component {
public:
    int SpawnId() const { return _spawnId; }
    void SetSpawnId(int p_spawnId) { _spawnId = p_spawnId; }

private:
    int _spawnId = 0;
};

}  // namespace game
