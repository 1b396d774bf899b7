#pragma once
// Base of a component of which one live instance is reachable from anywhere as
// SingletonComponent<T>::instance(). The newest instance wins.
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"

namespace game {

template <class T>
class SingletonComponent : public platform::Component {
public:
    // The registered instance; null before any was created (or once it was destroyed: the
    // handle is weak, so a destroyed singleton is never handed out).
    static T* instance() { return _instance.Get(); }

    // Registers this component. A subclass that extends Awake calls this first.
    void Awake() override {
        if (_instance)
            platform::Log::Error(GetSceneObject().GetName() + ": singleton double initialized.");
        T* self = static_cast<T*>(this);
        _instance = platform::Handle<T>(*self, self);
    }

private:
    inline static platform::Handle<T> _instance;
};

}  // namespace game
