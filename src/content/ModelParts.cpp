#include "content/ModelParts.h"

#include "platform/physics/BoxCollider.h"

namespace content {

platform::SceneObject& Part(platform::SceneObject& p_parent, const char* p_name,
                            platform::Primitive p_shape, glm::vec3 p_position, glm::vec3 p_scale,
                            platform::Color p_color) {
    platform::SceneObject& part = p_parent.CreateChild(p_name);
    part.GetTransform().localPosition = p_position;
    part.GetTransform().localScale = p_scale;
    auto& mesh = part.AddComponent<platform::MeshRenderer>();
    mesh.primitive = p_shape;
    mesh.color = p_color;
    return part;
}

glm::quat Yaw(float p_degrees) {
    return glm::angleAxis(glm::radians(p_degrees), glm::vec3(0, 1, 0));
}

glm::quat Pitch(float p_degrees) {
    return glm::angleAxis(glm::radians(p_degrees), glm::vec3(1, 0, 0));
}

void TapBox(platform::SceneObject& p_object, glm::vec3 p_center, glm::vec3 p_size) {
    auto& collider = p_object.AddComponent<platform::BoxCollider>();
    collider.center = p_center;
    collider.size = p_size;
}

}  // namespace content
