#pragma once
// Ray casts against the box colliders of the live scenes.
#include <limits>
#include <optional>
#include <vector>

#include "platform/Bounds.h"
#include "platform/Handle.h"

namespace platform {

class BoxCollider;
class Engine;

struct RaycastHit {
    Handle<BoxCollider> collider;
    float distance = 0.0f;  // along the ray from its origin
    glm::vec3 point{0.0f};
};

class Physics {
public:
    static constexpr int kAllLayers = ~0;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // Every enabled collider on an active object, not queued for destruction, whose layer is in
    // p_layerMask and whose box the ray meets within p_maxDistance, nearest first. A ray
    // starting inside a box hits it at distance 0.
    static std::vector<RaycastHit> RaycastAll(Engine& p_engine, const Ray& p_ray,
                                              float p_maxDistance = kInfinity,
                                              int p_layerMask = kAllLayers);
    // The nearest of those hits, if any.
    static std::optional<RaycastHit> Raycast(Engine& p_engine, const Ray& p_ray,
                                             float p_maxDistance = kInfinity,
                                             int p_layerMask = kAllLayers);
};

}  // namespace platform
