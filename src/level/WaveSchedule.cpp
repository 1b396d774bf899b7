/*
 * Counts down to a level's next wave and, when the time is up, turns sheet rows into orders for
 * the enemy generators. Step picks the cell that fits the wave counter, ReadWave follows its id
 * through EnemyWave to EnemyGroup and collects the receivers, and only then does Step call
 * Generate. Counter and countdown belong to the caller, so nothing is kept here between frames.
 * Read problems travel back as text and cost one wave.
 */
#include "level/WaveSchedule.h"

#include <string_view>

#include "definitions/DefinitionsExtension.h"
#include "definitions/SheetCatalogue.h"
#include "level/EnemyGenerator.h"
#include "level/Level.h"
#include "platform/Log.h"

namespace game {
namespace {

// A cell that must hold an integer, or the problem that names it.
std::optional<int> ReadInt(const Definition& p_sheet, int p_row, std::string_view p_column,
                           std::string& p_problem) {
    const std::string text = p_sheet.GetValue(p_row, p_column);
    // p_problem is written only on failure, so a caller can share one string across several cells.
    if (std::optional<int> value = ParseInt(text))
        return value;
    p_problem = p_sheet.GetName() + " row " + std::to_string(p_row) + ", column \"" +
                std::string(p_column) + "\": \"" + text + "\" is not an integer";
    return std::nullopt;
}

}  // namespace

void WaveSchedule::Step(Level& p_level, int& p_waveCounter, float& p_waveCountDown,
                        float p_deltaTime) {
    p_waveCountDown -= p_deltaTime;
    // A countdown of exactly 0 still waits; 0.01 less a frame of 0.016 gives -0.006 and the wave
    // is due. The overshoot is not carried over, since the next delay replaces it.
    if (p_waveCountDown >= 0.0f)
        return;
    const int levelId = p_level.GetDefinitionId();
    const DefinitionsExtension* definitions = p_level.Definitions();
    if (!definitions) {
        platform::Log::Error("Level " + std::to_string(levelId) +
                             ": no definitions; no wave comes");
        // Without this long wait the error would be logged again on every frame.
        p_waveCountDown = NEVER_SECONDS;
        return;
    }

    const int n = p_waveCounter;
    // With the counter at 0 no wave is due: that expiry only sets the counter to 1 and starts the
    // delay of wave 1.
    if (n >= 1) {
        const std::string column =
            n <= kNumberedWaves ? Columns::WaveNumber(n) : std::string(Columns::RepeatingWave);
        std::string problem;
        const std::optional<int> waveId = ReadInt(definitions->Level, levelId, column, problem);
        // 0 ends the level's waves: the counter and the countdown stay as they are.
        if (waveId && *waveId == 0)
            return;
        std::vector<HandOut> handOuts;
        if (waveId) {
            if (auto groupProblem = ReadWave(p_level, *definitions, *waveId, handOuts))
                problem = *groupProblem;
        }
        // One unreadable cell drops the whole wave, groups already collected included, but the
        // timer below still moves on.
        if (!problem.empty()) {
            platform::Log::Error("Level " + std::to_string(levelId) + ", wave " +
                                 std::to_string(n) + " is skipped: " + problem);
        } else {
            for (const HandOut& handOut : handOuts) {
                const GenerateData& data = handOut.Data;
                for (EnemyGenerator* generator : handOut.Receivers) {
                    generator->Generate(data);
                    platform::Log::Info("[ENEMY GENERATOR] Level=" + std::to_string(levelId) +
                                        ",Wave=" + std::to_string(data.WaveNumber) +
                                        ",Spawn=" + std::to_string(data.SpawnId) +
                                        ",Group=" + std::to_string(data.Group) +
                                        ",Enemy=" + std::to_string(data.EnemyId) +
                                        ",Count=" + std::to_string(data.Count));
                }
            }
        }
    }
    p_waveCounter = n + 1;
    p_waveCountDown = SecondsBefore(*definitions, levelId, n + 1);
}

float WaveSchedule::SecondsBefore(const DefinitionsExtension& p_definitions, int p_levelId,
                                  int p_wave) {
    // Splits at the same wave as the ids do: once wave 10 is out, Step asks for wave 11 and gets
    // the repeating time.
    const std::string column =
        p_wave > kNumberedWaves ? std::string(Columns::RepatingTime) : Columns::Time(p_wave);
    return ReadWaveTime(p_definitions.Level.GetValue(p_levelId, column));
}

std::optional<std::string> WaveSchedule::ReadWave(const Level& p_level,
                                                  const DefinitionsExtension& p_definitions,
                                                  int p_waveId, std::vector<HandOut>& p_handOuts) {
    const Definition& waves = p_definitions.EnemyWave;
    const Definition& groups = p_definitions.EnemyGroup;
    if (!waves.HasRow(p_waveId))
        return "EnemyWave has no row " + std::to_string(p_waveId);
    std::string problem;
    for (int g = 1; g <= Columns::WAVE_SLOTS; ++g) {
        const std::optional<int> groupId =
            ReadInt(waves, p_waveId, Columns::EnemyGroup(g), problem);
        if (!groupId)
            return problem;
        // A 0 skips this slot without ending the loop, so slot 3 is still read when slot 2 holds
        // 0.
        if (*groupId == 0)
            continue;
        const std::optional<int> spawnId = ReadInt(waves, p_waveId, Columns::Spawn(g), problem);
        if (!spawnId)
            return problem;
        if (*spawnId == 0)
            continue;
        HandOut handOut;
        for (const auto& handle : p_level.EnemyGenerators) {
            EnemyGenerator* generator = handle.GetLive();
            // Every live generator with this spawn id receives the group, each with the full
            // count. The raw pointers are used within the same Step call and not kept.
            if (generator && generator->SpawnId() == *spawnId)
                handOut.Receivers.push_back(generator);
        }
        // A group that no generator receives is dropped without reading its row.
        if (handOut.Receivers.empty())
            continue;
        if (!groups.HasRow(*groupId))
            return "EnemyGroup has no row " + std::to_string(*groupId);
        const std::optional<int> enemyId = ReadInt(groups, *groupId, Columns::EnemyId, problem);
        if (!enemyId)
            return problem;
        const std::optional<int> count =
            ReadInt(groups, *groupId, Columns::NumberOfEnemies, problem);
        if (!count)
            return problem;
        // The values go in by position and must follow the field order of GenerateData. The last
        // one is the EnemyWave row, not the level's wave counter.
        handOut.Data = {*enemyId, *count, *groupId, *spawnId, p_waveId};
        p_handOuts.push_back(std::move(handOut));
    }
    return std::nullopt;
}

}  // namespace game
