#pragma once
// Finishes the boot: once initialised it schedules the unloading of "PreloaderScene" one
// second later, as the delayed calls count time. Also holds the interface's sprite cache.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/AppExtension.h"
#include "platform/render/Sprite.h"

namespace game {

class Game : public AppExtension {
public:
    // Sprites by id, loaded from "Images/" + id by the interface and kept for the whole run.
    // Created empty by Initialize if absent; never emptied.
    inline static std::optional<std::map<std::string, std::shared_ptr<platform::Sprite>>> Cache;

    void Initialize(std::function<void()> p_onComplete,
                    std::function<void(const std::string&)> p_onFailed) override;
};

}  // namespace game
