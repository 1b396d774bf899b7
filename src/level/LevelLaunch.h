#pragma once
// Which level the level scene starts with, and how that start went. Until the home screen
// exists the scene starts the player's current level; the command line may name another.
#include <string>

#include "platform/Engine.h"

namespace game {

class LevelLaunch : public platform::EngineService {
public:
    enum class State { Waiting, Started, Failed };

    explicit LevelLaunch(platform::Engine&) {}
    static LevelLaunch& Of(platform::Engine& p_engine) { return p_engine.Service<LevelLaunch>(); }

    // The level named on the command line; 0 for the player's current level.
    int commandLineLevel = 0;
    State state = State::Waiting;
    // Why the start failed, for the log and the report.
    std::string failure;
};

}  // namespace game
