#pragma once
// What the level's classes share across instances, kept once per engine: the started loader and
// the two events that belong to no single level.
#include "level/LevelFwd.h"
#include "platform/Engine.h"
#include "platform/Event.h"
#include "platform/Handle.h"

namespace game {

class LevelStatics : public platform::EngineService {
public:
    explicit LevelStatics(platform::Engine&) {}

    static LevelStatics& Of(platform::Engine& p_engine) { return p_engine.Service<LevelStatics>(); }

    platform::Handle<LevelLoader> loader;
    platform::Event<LevelLoader> onReady;
    platform::Event<LevelLoader, Level&> onLevelLoaded;
};

}  // namespace game
