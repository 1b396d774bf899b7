#pragma once
// A box that pointer rays and bounds queries can hit.
#include "platform/Bounds.h"
#include "platform/Component.h"
#include "platform/SceneObject.h"

namespace platform {

// Enabled colliders are kept in a group, so ray casts never search the scene.
class BoxCollider : public Component {
public:
    BoxCollider() { JoinGroup<BoxCollider>(this); }

    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};

    Bounds GetBounds() const {
        return Bounds::FromLocalBox(GetSceneObject().GetTransform().LocalToWorldMatrix(), center,
                                    size);
    }
};

}  // namespace platform
