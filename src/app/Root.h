#pragma once
// The application root: keeps its object (and the controller on it) alive across scene
// changes. The first root that comes to life is the one; a later one destroys itself.
#include "platform/Component.h"
#include "platform/Handle.h"

namespace game {

class AppController;

class Root : public platform::Component {
public:
    // The first root that came to life; null until then (or once it is gone).
    static Root* RootBehaviour() { return _rootBehaviour.Get(); }
    // The controller on the root's object.
    game::AppController* AppController() const { return _appController.Get(); }

    void Awake() override;

private:
    inline static platform::Handle<Root> _rootBehaviour;
    platform::Handle<game::AppController> _appController;
};

}  // namespace game
