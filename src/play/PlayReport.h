#pragma once
// The report of a scripted run: one JSON object of a stable shape that tests, tools and the
// balance bot read. Cells are [column, row].
//
//   level, outcome ("won", "lost", "running", "no level"), seconds, frames, gas, gasGoal,
//   supplies, currencies {id: amount}, cards {id: count}, upgrades {towers {id: level},
//   blockers {id: level}}, chests {id: seconds of cooldown left}, grid {width, height}, base,
//   characters [{id, kind, state, hp, maxHp, cell, killed}], towerSlots, towers [{cell, id,
//   built, hp, damage, radius, fireRate}], blockers [{cell, id, hp, maxHp}],
//   resources [{cell, id, type, stock}], spawns [{cell, spawnId}], enemies {alive, spawned,
//   killed}, messages, sounds {name: plays}, inputWarnings [{line, text}], screens (the open
//   screens and popups by name), buttons (the paths of the buttons a player can tap now)
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/Handle.h"
#include "platform/Json.h"
#include "units/UnitsFwd.h"

namespace platform {
class Engine;
}

namespace game {

class Level;

struct InputWarning {
    int line = 0;
    std::string text;
};

// What the run itself knows; the rest is read from the game when the report is made.
struct PlayRun {
    int levelId = 0;
    bool hasLevel = false;  // a level was loaded and is still there
    float seconds = 0.0f;   // game seconds since the level loaded
    int frames = 0;
    std::vector<InputWarning> inputWarnings;
    // Every playable character the level had, killed ones too.
    std::vector<platform::Handle<PlayableCharacter>> characters;
    // The last seen state of each resource slot: an exhausted resource is gone from the scene.
    struct ResourceSeen {
        int column = 0, row = 0, id = 0;
        std::string type;
        float stock = 0.0f;
        platform::Handle<Resource> resource;
    };
    std::vector<ResourceSeen> resources;
    int enemiesSpawned = 0;
};

struct PlayReport {
    // The report of p_run over the game as it stands; p_level may be null.
    static platform::Json Build(platform::Engine& p_engine, const Level* p_level,
                                const PlayRun& p_run);
    // Writes it to p_path through a temporary file, so a reader never sees half a report; the
    // error when it could not be written.
    static std::optional<std::string> Write(const std::filesystem::path& p_path,
                                            const platform::Json& p_report);
    // Keeps p_run's lists up to date with the level (called every frame).
    static void Observe(const Level& p_level, PlayRun& p_run);
};

}  // namespace game
