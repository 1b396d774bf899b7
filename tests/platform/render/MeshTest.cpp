/*
 * Checks generated primitive meshes by their geometry rather than by stored vertex data. A
 * parameterised test takes a table of shapes with their expected half extents, measures the
 * bounding box and the normals, then walks the index list three at a time to check each triangle's
 * winding. A separate test pins the direction of the quad's normals.
 */
#include "platform/render/Mesh.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

struct PrimitiveCase {
    Primitive primitive;
    const char* name;
    bool closed;        // faces must point away from the centre
    glm::vec3 extents;  // half size of the bounding box
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const PrimitiveCase& p_case, std::ostream* p_out) {
    *p_out << p_case.name;
}

class PrimitiveMeshTest : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveMeshTest, IsUnitSizedCentredAndWoundOutward) {
    const PrimitiveCase& c = GetParam();
    const MeshData mesh = GeneratePrimitive(c.primitive);
    ASSERT_EQ(mesh.positions.size(), mesh.normals.size());
    ASSERT_FALSE(mesh.indices.empty());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);

    // The box starts inside out, so the first vertex replaces both corners.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        lo = glm::min(lo, mesh.positions[i]);
        hi = glm::max(hi, mesh.positions[i]);
        EXPECT_NEAR(glm::length(mesh.normals[i]), 1.0f, 1e-4f);
    }
    // Testing both ends against plus and minus the same extent proves the centring as well as the
    // size.
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(hi[axis], c.extents[axis], 1e-4f) << "axis " << axis;
        EXPECT_NEAR(lo[axis], -c.extents[axis], 1e-4f) << "axis " << axis;
    }

    for (size_t t = 0; t < mesh.indices.size(); t += 3) {
        const std::uint32_t ia = mesh.indices[t], ib = mesh.indices[t + 1],
                            ic = mesh.indices[t + 2];
        // Must come before the reads below, which would run past the vertex arrays on a bad index.
        ASSERT_LT(std::max({ia, ib, ic}), mesh.positions.size());
        const glm::vec3 a = mesh.positions[ia], b = mesh.positions[ib], cc = mesh.positions[ic];
        // Counter-clockwise corners, seen from outside, give a cross product that points outward;
        // its length is twice the triangle's area.
        const glm::vec3 face = glm::cross(b - a, cc - a);
        ASSERT_GT(glm::length(face), 1e-8f) << "degenerate triangle " << t / 3;
        const glm::vec3 normals = mesh.normals[ia] + mesh.normals[ib] + mesh.normals[ic];
        EXPECT_GT(glm::dot(face, normals), 0.0f) << "triangle " << t / 3 << " winds inward";
        // With the shape centred on the origin, the centroid itself serves as the outward
        // direction. The quad is exempt: it lies in the plane y = 0, so its upward face and its
        // centroid have a dot product of 0, which would fail the strict comparison.
        if (c.closed) {
            const glm::vec3 centroid = (a + b + cc) / 3.0f;
            EXPECT_GT(glm::dot(face, centroid), 0.0f) << "triangle " << t / 3 << " faces inward";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Primitives, PrimitiveMeshTest,
    ::testing::Values(PrimitiveCase{Primitive::Box, "Box", true, {0.5f, 0.5f, 0.5f}},
                      PrimitiveCase{Primitive::Cylinder, "Cylinder", true, {0.5f, 0.5f, 0.5f}},
                      PrimitiveCase{Primitive::Cone, "Cone", true, {0.5f, 0.5f, 0.5f}},
                      PrimitiveCase{Primitive::Sphere, "Sphere", true, {0.5f, 0.5f, 0.5f}},
                      PrimitiveCase{Primitive::Quad, "Quad", false, {0.5f, 0.0f, 0.5f}}),
    [](const auto& p_info) { return std::string(p_info.param.name); });

// The parameterised cases register under the prefix "Primitives/", so this plain test can share
// the suite name.
TEST(PrimitiveMeshTest, QuadFacesUp) {
    const MeshData quad = GeneratePrimitive(Primitive::Quad);
    for (const glm::vec3& n : quad.normals)
        EXPECT_EQ(n, glm::vec3(0, 1, 0));
}

}  // namespace
}  // namespace platform
