#pragma once
// On every short-lived effect (hit effects, missile impacts): destroys its object once its
// life time has run out.
#include <string_view>

#include <glm/glm.hpp>

#include "platform/Component.h"

namespace game {

class Particles : public platform::Component {
public:
    static constexpr const char* kEffectsFolder = "Effects/";

    float LiveTime = 2.0f;  // seconds

    void Update() override;

    // Instantiates "Effects/" + p_effect under p_parent at the world position and makes sure
    // it carries Particles. An empty name or a missing effect shows nothing (null).
    static platform::SceneObject* Spawn(platform::SceneObject& p_parent, std::string_view p_effect,
                                        const glm::vec3& p_position);
};

}  // namespace game
