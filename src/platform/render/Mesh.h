#pragma once
// Generated primitive meshes, unit size and centred on the origin: a box of side 1, a cylinder
// and a cone of height 1 and diameter 1 standing along y, a sphere of diameter 1, and a quad of
// side 1 in the x-z plane facing +y. Triangles wind counter-clockwise seen from outside.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/MeshRenderer.h"

namespace platform {

struct MeshData {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;      // one per position, unit length, pointing outward
    std::vector<std::uint32_t> indices;  // triangles
};

MeshData GeneratePrimitive(Primitive p_primitive, int p_segments = 24);

}  // namespace platform
