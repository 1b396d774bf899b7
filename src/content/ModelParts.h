#pragma once
// Helpers for the models built from primitives: a coloured part, turns, the palette.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/SceneObject.h"
#include "platform/render/Color.h"
#include "platform/render/MeshRenderer.h"

namespace content {

// A child drawn as p_shape (unit size) scaled to p_scale at p_position.
platform::SceneObject& Part(platform::SceneObject& p_parent, const char* p_name,
                            platform::Primitive p_shape, glm::vec3 p_position, glm::vec3 p_scale,
                            platform::Color p_color);

// A limb hanging from a joint at p_joint: the joint object (returned) turns, a box mesh
// p_length long hangs below it.
platform::SceneObject& Limb(platform::SceneObject& p_parent, const char* p_name, glm::vec3 p_joint,
                            float p_length, float p_thickness, platform::Color p_color);

// Turns about the vertical axis and about the x axis, in degrees.
glm::quat Yaw(float p_degrees);
glm::quat Pitch(float p_degrees);

// A box collider on p_object: the box a tap must hit.
void TapBox(platform::SceneObject& p_object, glm::vec3 p_center, glm::vec3 p_size);

namespace palette {
inline const platform::Color kStone{0.55f, 0.55f, 0.58f, 1};
inline const platform::Color kDarkStone{0.36f, 0.36f, 0.40f, 1};
inline const platform::Color kWood{0.55f, 0.36f, 0.18f, 1};
inline const platform::Color kPlank{0.70f, 0.49f, 0.26f, 1};
inline const platform::Color kSteel{0.46f, 0.50f, 0.55f, 1};
inline const platform::Color kDarkSteel{0.22f, 0.24f, 0.27f, 1};
inline const platform::Color kKhaki{0.72f, 0.64f, 0.42f, 1};
inline const platform::Color kOlive{0.36f, 0.42f, 0.22f, 1};
inline const platform::Color kGasRed{0.85f, 0.16f, 0.12f, 1};
inline const platform::Color kHazard{0.96f, 0.78f, 0.10f, 1};
inline const platform::Color kLeaf{0.20f, 0.44f, 0.20f, 1};
inline const platform::Color kBark{0.40f, 0.26f, 0.13f, 1};
}  // namespace palette

}  // namespace content
