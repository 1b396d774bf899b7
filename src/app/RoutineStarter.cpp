#include "app/RoutineStarter.h"

#include "platform/Engine.h"
#include "platform/SceneObject.h"

namespace game {

IRoutineStarter& RoutineStarter::Instance(platform::Engine& p_engine) {
    // A starter of an engine that is gone (tests run several engines) is not reused.
    if (!instance || &instance->GetEngine() != &p_engine) {
        platform::SceneObject& object = p_engine.CreateObject("RoutineStarter");
        instance = platform::Handle<RoutineStarter>(&object.AddComponent<RoutineStarter>());
    }
    return *instance;
}

void RoutineStarter::Awake() {
    // There is no editor hierarchy or scene saving to hide from; surviving scene changes is
    // what matters.
    GetEngine().GetScenes().DontDestroyOnLoad(GetSceneObject());
}

}  // namespace game
