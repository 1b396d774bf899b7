#pragma once
// Put by the level on each spawn tile; releases the enemy groups of the waves handed to it, one
// enemy of every pending group per tick, whether or not the level is paused.
#include <vector>

#include "level/GenerateData.h"
#include "level/LevelFwd.h"
#include "platform/Component.h"
#include "platform/Handle.h"

namespace game {

class EnemyGenerator : public platform::Component {
public:
    // Seconds between two release ticks.
    static constexpr float kTickSeconds = 0.1f;

    int SpawnId() const { return _spawnId; }
    void SetSpawnId(int p_spawnId) { _spawnId = p_spawnId; }

    // Queues a group; its first enemy comes out at the next tick.
    void Generate(const GenerateData& p_generateData);

    // The groups still releasing, in the order they were handed over.
    const std::vector<GenerateData>& Pending() const { return _generators; }
    // Enemies of all pending groups still to come.
    int PendingEnemies() const;

    void Start() override;
    void Update() override;

private:
    platform::Handle<Level> _level;
    float _delay = 0.0f;  // seconds to the next tick
    int _spawnId = 0;
    std::vector<GenerateData> _generators;
};

}  // namespace game
