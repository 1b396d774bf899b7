/*
 * Turns a level id into a running level and takes it down again, keeping at most one alive.
 * Loading resets the balances, instantiates and checks the template, announces the level, then
 * generates its grid and places the camera. Unloading announces the end, detaches the object and
 * requests its destruction. The two share a handle to the current level and one to the object
 * still waiting to be freed, so a load can finish off its predecessor first.
 */
#include "level/LevelLoader.h"

#include <cmath>

#include "app/AppController.h"
#include "definitions/DefinitionsExtension.h"
#include "definitions/SheetCatalogue.h"
#include "level/Level.h"
#include "level/LevelStatics.h"
#include "level/Tiles.h"
#include "persistence/LocalStoreExtension.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/render/Camera.h"
#include "progression/CoinPark.h"
#include "progression/ModelsExtension.h"

namespace game {

// The event is kept in the engine's LevelStatics rather than in a loader, so callers can subscribe
// before any loader has started.
platform::Event<LevelLoader>& LevelLoader::OnReady(platform::Engine& p_engine) {
    return LevelStatics::Of(p_engine).onReady;
}

LevelLoader* LevelLoader::Instance(platform::Engine& p_engine) {
    return LevelStatics::Of(p_engine).loader.Get();
}

game::Level* LevelLoader::Level() const {
    return _level.GetLive();
}

// The flag and the instance are set before the raise, so a listener can fetch the loader and call
// Load at once.
void LevelLoader::Start() {
    IsReady = true;
    LevelStatics& statics = LevelStatics::Of(GetEngine());
    statics.loader = this;
    statics.onReady.Raise();
}

void LevelLoader::Initialize(std::function<void()>, std::function<void(const std::string&)>) {}

void LevelLoader::Load(int p_levelId) {
    // One level at a time, in memory too: a level left in this frame (a restart) would wait for
    // the end of the frame, and its next one would be built beside it.
    if (Level())
        UnloadLevel();
    // Covers both the unload just above and one made earlier in the same frame.
    if (platform::SceneObject* leaving = _leaving.Get())
        GetEngine().DestroyImmediate(*leaving);
    _leaving.Reset();
    AppController* controller = app();
    auto* definitions = controller ? controller->GetExtension<DefinitionsExtension>() : nullptr;
    auto* models = controller ? controller->GetExtension<ModelsExtension>() : nullptr;
    // Checked before any balance is touched, so this return needs no coin release; a previous
    // level is already gone by then.
    if (!definitions || !models) {
        platform::Log::Error("LevelLoader: level " + std::to_string(p_levelId) +
                             " cannot be loaded before the definitions and the models");
        return;
    }

    // 1.-2. The balances are reset even when no level comes of it; the coins wait in the park
    // until the level is left.
    const int supplies = definitions->Level.GetInt(p_levelId, Columns::ResourceStart);
    LocalStoreExtension* store = controller->GetExtension<LocalStoreExtension>();
    if (store)
        CoinPark::Park(*store, models->Currencies);
    models->Currencies.SetAmount(Currency::GAS, 0);
    models->Currencies.SetAmount(Currency::SUPPLY, supplies);
    // A load that ends without a level hands the coins back at once.
    struct ReleaseUnlessLoaded {
        LevelLoader& loader;
        // Runs on every return below. When a listener has unloaded the level, UnloadLevel has
        // already released the coins and this releases them a second time.
        ~ReleaseUnlessLoaded() {
            if (!loader.Level())
                loader.ReleaseParkedCoins();
        }
    } releaseUnlessLoaded{*this};

    // 3.-4.
    const std::string model = definitions->Level.GetValue(p_levelId, Columns::Model);
    const std::string path = kLevelsFolder + model;
    platform::Resources& resources = GetEngine().GetResources();
    // An empty model is tested by itself, since the path would then be just the folder prefix.
    if (model.empty() || !resources.HasPrefab(path)) {
        platform::Log::Error("LevelLoader: no level template \"" + path + "\" for level " +
                             std::to_string(p_levelId));
        return;
    }
    platform::SceneObject* holder = LevelHolder.Get();
    platform::SceneObject* object = resources.Instantiate(path, holder);
    game::Level* level = object ? object->GetComponent<game::Level>() : nullptr;
    if (!level) {
        platform::Log::Error("LevelLoader: the level template \"" + path + "\" has no Level");
        if (object)
            GetEngine().DestroyImmediate(*object);
        return;
    }
    level->SetDefinitionId(p_levelId);
    object->GetTransform().SetPosition(glm::vec3(0.0f));
    if (auto problem = level->FindTemplateProblem()) {
        platform::Log::Error("LevelLoader: the level template \"" + path +
                             "\" is refused: " + *problem);
        // The handle is not set yet and no listener has heard of this level, so it goes without an
        // unload event.
        GetEngine().DestroyImmediate(*object);
        return;
    }
    // Set before the raise, so listeners can reach the level through Level() and may even unload
    // it.
    _level = level;

    // 5.-7.
    Level::OnLevelLoaded(GetEngine()).Raise(*level);
    if (!_level)
        return;  // a listener unloaded it
    level->GenerateCellGrid();
    platform::Camera* camera = platform::Camera::Main(GetEngine());
    TilePlayerBase* base = level->GetPlayerBase();
    if (camera && base)
        FrameCamera(camera->GetSceneObject(), base->GetTransform().GetPosition());
}

bool LevelLoader::FrameCamera(platform::SceneObject& p_camera, const glm::vec3& p_target) {
    platform::Transform& transform = p_camera.GetTransform();
    const glm::vec3 forward = transform.Forward();
    // The camera slides along its view to the height; a level view cannot reach it.
    if (std::abs(forward.y) < 1e-6f) {
        platform::Log::Error(
            "LevelLoader: the main camera looks horizontally and cannot be "
            "framed on the player base; it stays where it is");
        return false;
    }
    // Sliding along the view line keeps the target on it. With a target height of 10 and forward.y
    // of -0.5, the factor is (260 - 10) / -0.5 = -500, and the camera's height becomes 10 + 250 =
    // 260.
    transform.SetPosition(p_target + forward * ((kCameraHeight - p_target.y) / forward.y));
    return true;
}

void LevelLoader::UnloadLevel() {
    game::Level* level = _level.Get();
    // Cleared before the event, so a listener that calls UnloadLevel again finds nothing to
    // unload.
    _level.Reset();
    if (!level || level->GetSceneObject().IsDestroyRequested())
        return;
    level->OnLevelUnloaded.Raise();
    platform::SceneObject& object = level->GetSceneObject();
    // Destroy only takes effect later, so detaching first takes the old level out of the holder
    // right away.
    object.SetParent(nullptr);
    object.Destroy();
    _leaving = platform::Handle<platform::SceneObject>(&object);
    ReleaseParkedCoins();
}

void LevelLoader::ReleaseParkedCoins() {
    AppController* controller = app();
    auto* store = controller ? controller->GetExtension<LocalStoreExtension>() : nullptr;
    auto* models = controller ? controller->GetExtension<ModelsExtension>() : nullptr;
    if (store && models)
        CoinPark::Release(*store, models->Currencies);
}

IWinnableLevel* LevelLoader::GetLoadedLevel() {
    return Level();
}

}  // namespace game
