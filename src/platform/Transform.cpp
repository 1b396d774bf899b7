#include "platform/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/SceneObject.h"

namespace platform {

const Transform* Transform::ParentTransform() const {
    SceneObject* parent = _owner.GetParent();
    return parent ? &parent->GetTransform() : nullptr;
}

glm::mat4 Transform::LocalMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition);
    m *= glm::mat4_cast(localRotation);
    return glm::scale(m, localScale);
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    const Transform* parent = ParentTransform();
    return parent ? parent->LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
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
    localRotation = parent ? glm::inverse(parent->GetRotation()) * p_world : p_world;
}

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
    if (glm::length(dir) < 1e-6f)
        return;
    dir = glm::normalize(dir);
    glm::vec3 up = p_up;
    if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.999f)
        up = glm::vec3(0, 0, 1);
    // quatLookAt looks down -z; our forward is +z.
    SetRotation(glm::quatLookAtLH(dir, up));
}

}  // namespace platform
