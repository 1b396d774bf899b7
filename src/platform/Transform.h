#pragma once
// Position, rotation and scale of a scene object relative to its parent.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

class SceneObject;

class Transform {
public:
    explicit Transform(SceneObject& p_owner) : _owner(p_owner) {}

    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};

    glm::mat4 LocalMatrix() const;
    glm::mat4 LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

    glm::vec3 GetPosition() const;
    void SetPosition(const glm::vec3& p_world);
    glm::quat GetRotation() const;
    void SetRotation(const glm::quat& p_world);
    glm::vec3 GetLossyScale() const;

    glm::vec3 TransformPoint(const glm::vec3& p_local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p_world) const;
    glm::vec3 Forward() const { return GetRotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Up() const { return GetRotation() * glm::vec3(0, 1, 0); }
    glm::vec3 Right() const { return GetRotation() * glm::vec3(1, 0, 0); }

    // Turns the object so that its forward (+z) axis points at p_target.
    void LookAt(const glm::vec3& p_target, const glm::vec3& p_up = {0, 1, 0});

    SceneObject& Owner() const { return _owner; }

private:
    // The world matrix with the inputs it was made from: the local values and the parent's
    // world matrix. Asking again compares them bit for bit and reuses the matrix when nothing
    // changed, so a deep model is not multiplied out once per part and per query; a write to
    // the public fields, a moved ancestor or a new parent shows up as a changed input.
    struct WorldCache {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
        glm::mat4 parentWorld{1.0f};
        glm::mat4 world{1.0f};
        bool valid = false;
    };

    const Transform* ParentTransform() const;
    const glm::mat4& CachedWorld() const;
    SceneObject& _owner;
    mutable WorldCache _world;
};

}  // namespace platform
