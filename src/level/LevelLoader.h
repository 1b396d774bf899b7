#pragma once
// Loads and unloads one level at a time under LevelHolder. An extension by kind that lives in
// the level scene, outside the controller's tree: the controller never registers it, and its
// Initialize calls neither callback.
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "app/AppExtension.h"
#include "level/LevelFwd.h"
#include "platform/Event.h"
#include "platform/Handle.h"
#include "progression/LevelWinTargets.h"

namespace platform {
class Engine;
class SceneObject;
}  // namespace platform

namespace game {

class LevelLoader : public AppExtension, public ILevelWinSource {
public:
    // The camera ends at this height over the player base.
    static constexpr float kCameraHeight = 260.0f;
    static constexpr const char* kLevelsFolder = "Levels/";

    // Raised when a loader of the engine starts. Callers that may run before it check IsReady
    // and otherwise add their load to this event. One event per engine.
    static platform::Event<LevelLoader>& OnReady(platform::Engine& p_engine);
    // The started loader of the engine, or null.
    static LevelLoader* Instance(platform::Engine& p_engine);

    // Levels are instantiated under this object.
    platform::Handle<platform::SceneObject> LevelHolder;
    bool IsReady = false;
    // The loaded level, or null.
    game::Level* Level() const;

    // IsReady, Instance, then OnReady.
    void Start() override;
    // Does nothing and calls neither callback.
    void Initialize(std::function<void()> p_onComplete,
                    std::function<void(const std::string&)> p_onFailed) override;

    // Resets gas and supplies, instantiates the level's template, generates it and frames the
    // main camera on its player base. A level already loaded is unloaded first. A template that
    // is missing or cannot be generated gives an error and no level; the balances stay reset.
    void Load(int p_levelId);
    // Raises the level's OnLevelUnloaded, detaches it and destroys it; the coins parked at the
    // load come back (see CoinPark).
    void UnloadLevel();

    IWinnableLevel* GetLoadedLevel() override;

    // Moves p_camera along its view so that it stands at kCameraHeight and looks at
    // p_target; a camera that looks horizontally cannot be, and stays with an error.
    static bool FrameCamera(platform::SceneObject& p_camera, const glm::vec3& p_target);

private:
    void ReleaseParkedCoins();

    platform::Handle<game::Level> _level;
    // The level last unloaded, until the end of the frame frees it.
    platform::Handle<platform::SceneObject> _leaving;
};

}  // namespace game
