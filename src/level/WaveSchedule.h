#pragma once
// The level's wave timer. Each time the countdown runs out the level's schedule in the Level
// sheet names the next wave; its groups (EnemyWave, EnemyGroup sheets) go to the generators
// whose spawn id matches. Waves 1 to 10 have their own rows and delays, every later one is the
// level's repeating wave at its fixed interval.
#include <optional>
#include <string>
#include <vector>

#include "level/GenerateData.h"
#include "level/LevelFwd.h"

namespace game {

class DefinitionsExtension;

class WaveSchedule {
public:
    // Waves with their own columns; later ones repeat.
    static constexpr int kNumberedWaves = 10;

    // One frame of the timer on the level's own counter and countdown; the level calls it
    // while it runs. A sheet that cannot be read is logged and never escapes: the wave is
    // skipped and the timer goes on.
    static void Step(Level& p_level, int& p_waveCounter, float& p_waveCountDown, float p_deltaTime);

    // Seconds from the wave before to wave p_wave (1-based) of level p_levelId; an empty,
    // malformed, zero or negative time means never (99999 s).
    static float SecondsBefore(const DefinitionsExtension& p_definitions, int p_levelId,
                               int p_wave);

private:
    struct HandOut {
        std::vector<EnemyGenerator*> Receivers;
        GenerateData Data;
    };
    // The wave's groups with their generators, read in full before any is handed out; the
    // problem when one of its cells cannot be read.
    static std::optional<std::string> ReadWave(const Level& p_level,
                                               const DefinitionsExtension& p_definitions,
                                               int p_waveId, std::vector<HandOut>& p_handOuts);
};

}  // namespace game
