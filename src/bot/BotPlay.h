#pragma once
// The balance bot as an input source of scripted play: a few times a second, once the input
// before has been applied, it looks at the level as the report shows it and queues what the
// strategy (BalanceBot) decides, as the same input lines a script would hold. So a bot play
// goes through the interface like a player's and --record writes it down for a replay.
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "bot/BalanceBot.h"
#include "platform/Event.h"
#include "platform/Handle.h"
#include "play/PlayReport.h"

namespace platform {
class Engine;
}

namespace game {

class Level;
class ScriptedPlay;

class BotPlay {
public:
    // How often the bot looks, in game seconds: about a player's pace.
    static constexpr float kLookSeconds = 0.25f;

    BotPlay(platform::Engine& p_engine, ScriptedPlay& p_play);
    // Before each step of the game, ahead of the scripted play's own.
    void BeforeFrame();

private:
    void OnLevelLoaded(Level& p_level);

    platform::Engine& _engine;
    ScriptedPlay& _play;
    BalanceBot _bot;
    platform::ScopedConnection _onLevelLoaded;
    platform::Handle<Level> _level;
    float _loadedAt = 0.0f;
    float _nextLook = 0.0f;
    PlayRun _run;
    std::vector<glm::ivec2> _obstacles;  // as the level's map draws them
};

}  // namespace game
