#pragma once
// Draws a generated primitive with one colour, in the object's local space (unit size).
#include "platform/Component.h"
#include "platform/render/Color.h"

namespace platform {

enum class Primitive { Box, Cylinder, Cone, Sphere, Quad };

class MeshRenderer : public Component {
public:
    Primitive primitive = Primitive::Box;
    Color color{1, 1, 1, 1};
};

}  // namespace platform
