#pragma once
// Base of every service of the game. The controller finds extensions on its object and below,
// orders them by their declared dependencies and initialises them one per frame.
#include <functional>
#include <string>

#include "app/InjectableBehaviour.h"

namespace game {

class AppController;

class AppExtension : public InjectableBehaviour<AppController> {
public:
    // Called exactly once by the controller. Call exactly one of the two callbacks exactly
    // once, now or in a later frame, on the main thread.
    virtual void Initialize(std::function<void()> p_onComplete,
                            std::function<void(const std::string&)> p_onFailed) = 0;
};

}  // namespace game
