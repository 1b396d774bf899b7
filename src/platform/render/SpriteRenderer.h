#pragma once
// A tinted, alpha-blended quad lying in the object's local x-z plane (cell highlights).
#include <memory>

#include "platform/Bounds.h"
#include "platform/Component.h"
#include "platform/SceneObject.h"
#include "platform/render/Color.h"
#include "platform/render/Sprite.h"

namespace platform {

class SpriteRenderer : public Component {
public:
    Color color{1, 1, 1, 1};
    glm::vec2 size{1.0f, 1.0f};            // local x and z extent
    std::shared_ptr<const Sprite> sprite;  // null draws a plain tinted quad
    int sortingOrder = 0;

    // World bounds of the quad (zero height).
    Bounds GetBounds() const {
        return Bounds::FromLocalBox(GetSceneObject().GetTransform().LocalToWorldMatrix(),
                                    glm::vec3(0.0f), glm::vec3(size.x, 0.0f, size.y));
    }
};

}  // namespace platform
