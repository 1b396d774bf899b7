#include "app/Root.h"

#include "app/AppController.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"

namespace game {

void Root::Awake() {
    platform::Engine& engine = GetEngine();
    engine.GetScenes().DontDestroyOnLoad(GetSceneObject());
    if (!_rootBehaviour) {
        _rootBehaviour = platform::Handle<Root>(this);
        _appController = platform::Handle<game::AppController>(
            GetSceneObject().GetComponent<game::AppController>());
    } else if (_rootBehaviour.Get() != this) {
        // At once, before the controller beside it can register anything.
        engine.DestroyImmediate(GetSceneObject());
    }
}

}  // namespace game
