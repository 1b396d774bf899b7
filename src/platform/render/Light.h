#pragma once
// The scene's directional light: it shines along its object's forward (+z) axis. The renderer
// uses the first enabled one it finds, with Lambert shading plus a flat ambient term.
#include <glm/glm.hpp>

#include "platform/Component.h"
#include "platform/SceneObject.h"
#include "platform/render/Color.h"

namespace platform {

class Light : public Component {
public:
    Color color{1.0f, 0.96f, 0.9f, 1.0f};
    float intensity = 1.0f;
    Color ambient{0.35f, 0.37f, 0.42f, 1.0f};  // added to every lit surface

    // Unit vector the light travels along, in world space.
    glm::vec3 Direction() const {
        return glm::normalize(GetSceneObject().GetTransform().Forward());
    }
};

}  // namespace platform
