/*
 * Finds where rays meet axis-aligned boxes and builds such boxes from transformed local ones. A
 * box is stored as centre and half size, and its corners are worked out on demand.
 */
#pragma once
// Axis-aligned box in world space.
#include <glm/glm.hpp>
#include <optional>

namespace platform {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // normalised
    glm::vec3 GetPoint(float p_distance) const { return origin + direction * p_distance; }
};

struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};  // half the size

    glm::vec3 Size() const { return extents * 2.0f; }
    glm::vec3 Min() const { return center - extents; }
    glm::vec3 Max() const { return center + extents; }
    bool Contains(const glm::vec3& p_point) const {
        const glm::vec3 lo = Min(), hi = Max();
        return p_point.x >= lo.x && p_point.x <= hi.x && p_point.y >= lo.y && p_point.y <= hi.y &&
               p_point.z >= lo.z && p_point.z <= hi.z;
    }
    // Distance along the ray to the first hit, if any (slab test).
    std::optional<float> IntersectRay(const Ray& p_ray) const {
        // Starting at 0 rules out hits behind the origin and makes a ray that starts inside the
        // box return 0.
        float tmin = 0.0f, tmax = 1e30f;
        const glm::vec3 lo = Min(), hi = Max();
        for (int i = 0; i < 3; ++i) {
            // A ray parallel to these two faces cannot cross them, and dividing by its direction
            // could give infinities.
            if (std::abs(p_ray.direction[i]) < 1e-9f) {
                if (p_ray.origin[i] < lo[i] || p_ray.origin[i] > hi[i])
                    return std::nullopt;
                continue;
            }
            float t1 = (lo[i] - p_ray.origin[i]) / p_ray.direction[i];
            float t2 = (hi[i] - p_ray.origin[i]) / p_ray.direction[i];
            if (t1 > t2)
                std::swap(t1, t2);
            // With extents 1 around zero, a ray from z = -5 along +z enters at 4 and leaves at 6,
            // so 4 is returned.
            tmin = std::max(tmin, t1);
            tmax = std::min(tmax, t2);
            if (tmin > tmax)
                return std::nullopt;
        }
        return tmin;
    }
    // World bounds of a local box under a transform matrix.
    static Bounds FromLocalBox(const glm::mat4& p_toWorld, const glm::vec3& p_center,
                               const glm::vec3& p_size) {
        const glm::vec3 c = glm::vec3(p_toWorld * glm::vec4(p_center, 1.0f));
        glm::vec3 e(0.0f);
        for (int axis = 0; axis < 3; ++axis) {
            // Absolute values keep a rotation from cancelling extents: size (4, 2, 2) turned 90
            // degrees about z gives (1, 2, 1).
            const glm::vec3 col = glm::vec3(p_toWorld[axis]) * (p_size[axis] * 0.5f);
            e += glm::abs(col);
        }
        return {c, e};
    }
};

}  // namespace platform
