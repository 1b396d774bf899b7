#include "level/EnemyGenerator.h"

#include <algorithm>

#include "level/Level.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace game {

void EnemyGenerator::Generate(const GenerateData& p_generateData) {
    _generators.push_back(p_generateData);
}

int EnemyGenerator::PendingEnemies() const {
    int total = 0;
    for (const GenerateData& group : _generators)
        total += std::max(group.Count, 0);
    return total;
}

void EnemyGenerator::Start() {
    _level = GetSceneObject().GetComponentInParent<Level>();
    if (!_level)
        platform::Log::Warning(GetName() + ": no level among the parents; no enemy comes out");
}

void EnemyGenerator::Update() {
    _delay -= GetEngine().GetTime().deltaTime;
    if (_delay >= 0.0f)
        return;
    _delay = kTickSeconds;  // the overshoot is dropped
    // By index: a handler of the spawn may hand this generator another group.
    for (std::size_t i = 0; i < _generators.size(); ++i) {
        if (_generators[i].Count <= 0)
            continue;
        const int enemyId = _generators[i].EnemyId;
        // Lowered first, so that a spawn that fails still uses up its enemy.
        --_generators[i].Count;
        if (Level* level = _level.GetLive())
            level->SpawnEnemy(*this, enemyId);
    }
    std::erase_if(_generators, [](const GenerateData& p_group) { return p_group.Count <= 0; });
}

}  // namespace game
