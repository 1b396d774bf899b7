/*
 * Casts rays by testing each collider in the engine's BoxCollider group, then sorting the hits by
 * distance. Raycast takes the front of RaycastAll's list, so both agree on which hit is nearest.
 */
#include "platform/physics/Physics.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/physics/BoxCollider.h"

namespace platform {
namespace {

bool InMask(int p_layer, int p_mask) {
    // The range check comes first because shifting by a negative count or by 32 or more is
    // undefined.
    return p_layer >= 0 && p_layer < 32 && (static_cast<unsigned>(p_mask) >> p_layer) & 1u;
}

}  // namespace

std::vector<RaycastHit> Physics::RaycastAll(Engine& p_engine, const Ray& p_ray, float p_maxDistance,
                                            int p_layerMask) {
    std::vector<RaycastHit> hits;
    const float length = glm::length(p_ray.direction);
    // Written as a negation so that a NaN length is rejected along with a zero one.
    if (!(length > 1e-12f))
        return hits;
    // With unit length, t is a world distance: a direction of (0, 0, 2) would otherwise report a
    // box 10 away as 5.
    const Ray ray{p_ray.origin, p_ray.direction / length};
    p_engine.GetGroup<BoxCollider>().ForEach([&](BoxCollider& p_collider) {
        if (!InMask(p_collider.GetSceneObject().layer, p_layerMask))
            return;
        const std::optional<float> t = p_collider.GetBounds().IntersectRay(ray);
        if (!t || *t > p_maxDistance)
            return;
        hits.push_back({Handle<BoxCollider>(&p_collider), *t, ray.GetPoint(*t)});
    });
    // Stable, so that equal distances keep the order the colliders were enabled in.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance < b.distance;
    });
    return hits;
}

std::optional<RaycastHit> Physics::Raycast(Engine& p_engine, const Ray& p_ray, float p_maxDistance,
                                           int p_layerMask) {
    std::vector<RaycastHit> hits = RaycastAll(p_engine, p_ray, p_maxDistance, p_layerMask);
    if (hits.empty())
        return std::nullopt;
    return hits.front();
}

}  // namespace platform
