/*
 * Converts between a scene object's local placement and world space by walking up its parents.
 * Points go through the world matrix, which each transform caches with the inputs it was built
 * from, while rotation and scale are combined up the chain without matrices. The setters do the
 * reverse: they take a world value and store the local one that yields it under the current
 * parent.
 */
#include "platform/Transform.h"

#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/SceneObject.h"

namespace platform {

const Transform* Transform::ParentTransform() const {
    SceneObject* parent = _owner.GetParent();
    return parent ? &parent->GetTransform() : nullptr;
}

// A point is scaled first, then rotated, then moved: with scale 2, no rotation and position
// (5,0,0), the point (1,0,0) becomes (7,0,0).
glm::mat4 Transform::LocalMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition);
    m *= glm::mat4_cast(localRotation);
    return glm::scale(m, localScale);
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    return CachedWorld();
}

const glm::mat4& Transform::CachedWorld() const {
    static const glm::mat4 kIdentity(1.0f);
    const Transform* parent = ParentTransform();
    // The parent is brought up to date first, so a change in any ancestor arrives here as a
    // different parentWorld and forces a rebuild.
    const glm::mat4& parentWorld = parent ? parent->CachedWorld() : kIdentity;
    // Bitwise, so a NaN input cannot keep a stale matrix and -0 against 0 merely recomputes.
    const auto same = [](const auto& p_a, const auto& p_b) {
        return std::memcmp(&p_a, &p_b, sizeof(p_a)) == 0;
    };
    if (_world.valid && same(_world.position, localPosition) &&
        same(_world.rotation, localRotation) && same(_world.scale, localScale) &&
        same(_world.parentWorld, parentWorld))
        return _world.world;
    _world.position = localPosition;
    _world.rotation = localRotation;
    _world.scale = localScale;
    _world.parentWorld = parentWorld;
    _world.world = parent ? parentWorld * LocalMatrix() : LocalMatrix();
    _world.valid = true;
    return _world.world;
}

glm::vec3 Transform::GetPosition() const {
    const Transform* parent = ParentTransform();
    return parent ? parent->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(const glm::vec3& p_world) {
    const Transform* parent = ParentTransform();
    localPosition = parent ? parent->InverseTransformPoint(p_world) : p_world;
}

glm::quat Transform::GetRotation() const {
    const Transform* parent = ParentTransform();
    return parent ? parent->GetRotation() * localRotation : localRotation;
}

void Transform::SetRotation(const glm::quat& p_world) {
    const Transform* parent = ParentTransform();
    // World rotation is parent times local, so the parent's inverse goes on the left. Under a
    // parent turned 90 degrees about y, asking for that same world turn stores the identity.
    localRotation = parent ? glm::inverse(parent->GetRotation()) * p_world : p_world;
}

// Multiplies the scales axis by axis and ignores rotations: (2,1,1) over (3,1,1) gives (6,1,1).
glm::vec3 Transform::GetLossyScale() const {
    const Transform* parent = ParentTransform();
    return parent ? parent->GetLossyScale() * localScale : localScale;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p_local) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(p_local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p_world) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(p_world, 1.0f));
}

void Transform::LookAt(const glm::vec3& p_target, const glm::vec3& p_up) {
    glm::vec3 dir = p_target - GetPosition();
    // A target at the object's own position gives no direction, and normalizing a zero vector
    // would divide by zero, so the rotation stays as it is.
    if (glm::length(dir) < 1e-6f)
        return;
    dir = glm::normalize(dir);
    glm::vec3 up = p_up;
    // Within about 2.6 degrees of the up axis, either way, the cross product that builds the
    // sideways axis nearly vanishes, so z serves as up instead.
    if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.999f)
        up = glm::vec3(0, 0, 1);
    // quatLookAt looks down -z; our forward is +z.
    SetRotation(glm::quatLookAtLH(dir, up));
}

}  // namespace platform
