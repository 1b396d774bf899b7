#pragma once
// The balance bot as an input source of scripted play: a few times a second, once the input
// before has been applied, it looks at the level as the report shows it and queues what the
// strategy (BalanceBot) decides, as the same input lines a script would hold. So a bot play
// goes through the interface like a player's and --record writes it down for a replay.
// Like players, no two seeds of the bot keep the same pace: each look comes after a reaction
// time drawn from the seed (its own random source, so the game's draws stay as they are).
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "bot/BalanceBot.h"
#include "platform/Event.h"
#include "platform/Handle.h"
#include "platform/Random.h"
#include "play/PlayReport.h"

namespace platform {
class Engine;
}

namespace game {

class Level;
class ScriptedPlay;

class BotPlay {
public:
    // How often the bot looks, in game seconds: about a player's pace, from quick to slow.
    static constexpr float kQuickestLook = 0.2f;
    static constexpr float kSlowestLook = 0.35f;

    BotPlay(platform::Engine& p_engine, ScriptedPlay& p_play, std::uint32_t p_seed);
    // Before each step of the game, ahead of the scripted play's own.
    void BeforeFrame();

private:
    void OnLevelLoaded(Level& p_level);

    platform::Engine& _engine;
    ScriptedPlay& _play;
    BalanceBot _bot;
    platform::Random _pace;
    platform::ScopedConnection _onLevelLoaded;
    platform::Handle<Level> _level;
    float _loadedAt = 0.0f;
    float _nextLook = 0.0f;
    PlayRun _run;
    std::vector<glm::ivec2> _obstacles;  // as the level's map draws them
};

}  // namespace game
