#pragma once
// Axis-aligned rectangles of the user interface (y up), and the mapping from one rectangle's
// content space to canvas units.
#include <algorithm>

#include <glm/glm.hpp>

namespace platform {

struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};

    glm::vec2 Max() const { return min + size; }
    glm::vec2 Center() const { return min + size * 0.5f; }
    float Width() const { return size.x; }
    float Height() const { return size.y; }
    // Half-open, so that two rectangles sharing an edge never both contain a point.
    bool Contains(const glm::vec2& p_point) const {
        const glm::vec2 hi = Max();
        return p_point.x >= min.x && p_point.x < hi.x && p_point.y >= min.y && p_point.y < hi.y;
    }
};

// p -> origin + scale * p: where a point of some element's content space lies on the canvas.
struct RectSpace {
    glm::vec2 origin{0.0f};
    glm::vec2 scale{1.0f};

    glm::vec2 ToCanvas(const glm::vec2& p_point) const { return origin + scale * p_point; }
    glm::vec2 FromCanvas(const glm::vec2& p_point) const {
        return {scale.x != 0.0f ? (p_point.x - origin.x) / scale.x : 0.0f,
                scale.y != 0.0f ? (p_point.y - origin.y) / scale.y : 0.0f};
    }
    Rect ToCanvas(const Rect& p_rect) const {
        const glm::vec2 a = ToCanvas(p_rect.min), b = ToCanvas(p_rect.Max());
        const glm::vec2 lo = glm::min(a, b);
        return {lo, glm::max(a, b) - lo};
    }
    // This space followed by a scale of p_scale about p_pivot (a point of this space).
    RectSpace ScaledAbout(const glm::vec2& p_pivot, const glm::vec2& p_scale) const {
        return {ToCanvas(p_pivot - p_pivot * p_scale), scale * p_scale};
    }
};

}  // namespace platform
