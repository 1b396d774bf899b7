/*
 * Builds small object trees for models out of primitive meshes, with helpers for turns and for a
 * tap collider. Limb adds a joint object and hangs a box from it through Part, so a limb is two
 * nested objects, while Part makes one. The objects returned belong to the parent's tree, and
 * callers go on to turn or extend them.
 */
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

platform::SceneObject& Limb(platform::SceneObject& p_parent, const char* p_name, glm::vec3 p_joint,
                            float p_length, float p_thickness, platform::Color p_color) {
    platform::SceneObject& joint = p_parent.CreateChild(p_name);
    joint.GetTransform().localPosition = p_joint;
    // The box is centred half its length below the joint, so its top end stays at the pivot: a
    // p_length of 0.8 centres it at y = -0.4, reaching down to -0.8.
    Part(joint, "Mesh", platform::Primitive::Box, {0, -p_length * 0.5f, 0},
         {p_thickness, p_length, p_thickness * 1.15f}, p_color);
    return joint;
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
