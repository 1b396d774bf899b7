#pragma once
// One enemy group of a wave, handed by the level to a generator whose spawn id matches.
namespace game {

struct GenerateData {
    int EnemyId = 0;     // Enemy row every released enemy takes
    int Count = 0;       // enemies still to release; counts down
    int Group = 0;       // EnemyGroup row the group came from
    int SpawnId = 0;     // spawn id of the generators that received it
    int WaveNumber = 0;  // EnemyWave row the group came from
};

}  // namespace game
