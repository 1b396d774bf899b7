#pragma once
// What a loading screen can be told; the game ships none, and the interface manager only ever
// starts one.
#include <string>

#include "platform/Component.h"

namespace game {

class AbstractLoadingScreen : public platform::Component {
public:
    virtual void SetLoadingLabel(const std::string& p_string) = 0;
    virtual void StartLoading() = 0;
    virtual void UpdateLoading(float p_progress) = 0;
};

}  // namespace game
