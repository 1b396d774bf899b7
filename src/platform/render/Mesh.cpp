/*
 * Builds the vertex, normal and index lists of five unit shapes from formulas, without reading any
 * file. GeneratePrimitive picks a builder, which fills a fresh MeshData by appending vertices and
 * then the triangles that refer to them by index. Flat parts go through AddFace or AddCap, while
 * curved sides are laid out as rows or strips of vertices around the y axis. Where a curved side
 * meets a cap the points are stored twice, because a vertex has a single normal and a sharp edge
 * needs two.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace platform {
namespace {

using Index = std::uint32_t;

// Appends to both lists together, so they stay equally long and the returned index fits either
// one. The normal may come in at any non-zero length, which Cone relies on; a zero vector has no
// direction to normalize.
Index AddVertex(MeshData& p_mesh, const glm::vec3& p_position, const glm::vec3& p_normal) {
    p_mesh.positions.push_back(p_position);
    p_mesh.normals.push_back(glm::normalize(p_normal));
    return static_cast<Index>(p_mesh.positions.size() - 1);
}

void AddTriangle(MeshData& p_mesh, Index p_a, Index p_b, Index p_c) {
    p_mesh.indices.insert(p_mesh.indices.end(), {p_a, p_b, p_c});
}

// A flat four-sided face; corners counter-clockwise seen from the side p_normal points to.
void AddFace(MeshData& p_mesh, const glm::vec3& p_normal, const glm::vec3 (&p_corners)[4]) {
    const Index a = AddVertex(p_mesh, p_corners[0], p_normal);
    const Index b = AddVertex(p_mesh, p_corners[1], p_normal);
    const Index c = AddVertex(p_mesh, p_corners[2], p_normal);
    const Index d = AddVertex(p_mesh, p_corners[3], p_normal);
    AddTriangle(p_mesh, a, b, c);
    AddTriangle(p_mesh, a, c, d);
}

// Six faces with four corners of their own give 24 vertices and 36 indices, so no normal is shared
// across an edge.
MeshData Box() {
    MeshData mesh;
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {1.0f, -1.0f}) {
            glm::vec3 n(0.0f);
            n[axis] = sign;
            // Two tangents with u x v = n.
            glm::vec3 u(0.0f), v(0.0f);
            // The modulo takes the next two axes in cyclic order: for axis 1 (y), u is z and v is
            // x, and z x x = y. On the negative side, negating u alone turns the product over,
            // which keeps AddFace's corners counter-clockwise from outside.
            u[(axis + 1) % 3] = 1.0f;
            v[(axis + 2) % 3] = 1.0f;
            if (sign < 0.0f)
                u = -u;
            const glm::vec3 c = n * 0.5f;
            AddFace(mesh, n,
                    {c - u * 0.5f - v * 0.5f, c + u * 0.5f - v * 0.5f, c + u * 0.5f + v * 0.5f,
                     c - u * 0.5f + v * 0.5f});
        }
    }
    return mesh;
}

// Angle 0 lies on +x and a quarter turn on -z. With radius 1 and height 0 the same formula serves
// as an outward normal.
glm::vec3 Ring(float p_angle, float p_radius, float p_y) {
    return {std::cos(p_angle) * p_radius, p_y, -std::sin(p_angle) * p_radius};
}

// A disc facing +y or -y at height p_y.
void AddCap(MeshData& p_mesh, float p_y, float p_facing, int p_segments) {
    const glm::vec3 n(0.0f, p_facing, 0.0f);
    const Index centre = AddVertex(p_mesh, {0.0f, p_y, 0.0f}, n);
    const Index first = static_cast<Index>(p_mesh.positions.size());
    // The loop runs one step past the last segment, repeating the first point, so first + i + 1
    // exists for the final triangle without a wrap. With 24 segments a cap has 1 + 25 vertices.
    for (int i = 0; i <= p_segments; ++i) {
        const float a = glm::two_pi<float>() * i / p_segments;
        AddVertex(p_mesh, Ring(a, 0.5f, p_y), n);
    }
    for (int i = 0; i < p_segments; ++i) {
        // Angles grow counter-clockwise seen from +y, since Ring runs x toward -z.
        if (p_facing > 0.0f)
            AddTriangle(p_mesh, centre, first + i, first + i + 1);
        else
            AddTriangle(p_mesh, centre, first + i + 1, first + i);
    }
}

MeshData Cylinder(int p_segments) {
    MeshData mesh;
    const Index first = 0;
    for (int i = 0; i <= p_segments; ++i) {
        const float a = glm::two_pi<float>() * i / p_segments;
        const glm::vec3 n = Ring(a, 1.0f, 0.0f);
        AddVertex(mesh, Ring(a, 0.5f, -0.5f), n);
        AddVertex(mesh, Ring(a, 0.5f, 0.5f), n);
    }
    for (int i = 0; i < p_segments; ++i) {
        // Bottom points have even indices and top points odd ones, as pushed above. Segment 1
        // therefore joins b0 = 2, t0 = 3, b1 = 4 and t1 = 5.
        const Index b0 = first + 2 * i, t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
        AddTriangle(mesh, b0, b1, t1);
        AddTriangle(mesh, b0, t1, t0);
    }
    AddCap(mesh, 0.5f, 1.0f, p_segments);
    AddCap(mesh, -0.5f, -1.0f, p_segments);
    return mesh;
}

MeshData Cone(int p_segments) {
    MeshData mesh;
    // The side's normal leans up by the slope: radius 0.5 over height 1.
    for (int i = 0; i < p_segments; ++i) {
        const float a0 = glm::two_pi<float>() * i / p_segments;
        const float a1 = glm::two_pi<float>() * (i + 1) / p_segments;
        const float mid = (a0 + a1) * 0.5f;
        // The slant runs by (-0.5, 1) in radius and height, and (1, 0.5) is perpendicular to it:
        // -0.5 + 0.5 = 0. AddVertex brings the result to unit length.
        const auto normalAt = [](float a) { return Ring(a, 1.0f, 0.0f) + glm::vec3(0, 0.5f, 0); };
        const Index b0 = AddVertex(mesh, Ring(a0, 0.5f, -0.5f), normalAt(a0));
        const Index b1 = AddVertex(mesh, Ring(a1, 0.5f, -0.5f), normalAt(a1));
        // The tip is added once per segment with the normal of the segment's middle angle, since a
        // single shared tip could not face all sides.
        const Index tip = AddVertex(mesh, {0.0f, 0.5f, 0.0f}, normalAt(mid));
        AddTriangle(mesh, b0, b1, tip);
    }
    AddCap(mesh, -0.5f, -1.0f, p_segments);
    return mesh;
}

MeshData Sphere(int p_segments) {
    MeshData mesh;
    // Half as many rings as segments keeps the patches roughly square: 24 segments give 12 rings.
    // The minimum of 2 leaves an equator between the poles when there are just 3 segments.
    const int rings = std::max(2, p_segments / 2);
    for (int r = 0; r <= rings; ++r) {
        const float polar = glm::pi<float>() * r / rings;  // 0 at the top
        const float y = std::cos(polar);
        const float radius = std::sin(polar);
        for (int s = 0; s <= p_segments; ++s) {
            const float a = glm::two_pi<float>() * s / p_segments;
            const glm::vec3 n = Ring(a, radius, y);
            AddVertex(mesh, n * 0.5f,
                      r == 0 ? glm::vec3(0, 1, 0) : (r == rings ? glm::vec3(0, -1, 0) : n));
        }
    }
    const Index stride = static_cast<Index>(p_segments + 1);
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < p_segments; ++s) {
            // Two neighbouring points on adjacent rings form a patch of two triangles. At a pole,
            // two of the four corners coincide, so the triangle using both would have no area and
            // is skipped; 24 segments yield 10 * 48 + 2 * 24 = 528 triangles.
            const Index top0 = r * stride + s, top1 = top0 + 1;
            const Index bottom0 = top0 + stride, bottom1 = bottom0 + 1;
            if (r != 0)
                AddTriangle(mesh, top0, bottom0, top1);
            if (r != rings - 1)
                AddTriangle(mesh, top1, bottom0, bottom1);
        }
    }
    return mesh;
}

MeshData Quad() {
    MeshData mesh;
    AddFace(mesh, {0, 1, 0},
            {{-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 0, -0.5f}});
    return mesh;
}

}  // namespace

MeshData GeneratePrimitive(Primitive p_primitive, int p_segments) {
    // Fewer than three segments enclose no area, and zero would divide by zero in the angle
    // formulas.
    const int segments = std::max(3, p_segments);
    switch (p_primitive) {
        case Primitive::Box:
            return Box();
        case Primitive::Cylinder:
            return Cylinder(segments);
        case Primitive::Cone:
            return Cone(segments);
        case Primitive::Sphere:
            return Sphere(segments);
        case Primitive::Quad:
            return Quad();
    }
    // Reached when the value matches no enumerator, for instance after a cast from an integer.
    return Box();
}

}  // namespace platform
