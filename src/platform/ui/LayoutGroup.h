#pragma once
// Arranges the active child rectangles of its object, in sibling order, each time the canvas
// lays out (before input and before drawing). Children are anchored at the parent's top-left
// corner and keep the positions last given when the group is disabled.
#include <vector>

#include <glm/glm.hpp>

#include "platform/Component.h"
#include "platform/ui/UiDrawList.h"

namespace platform {

class RectTransform;

struct Padding {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

class LayoutGroup : public Component {
public:
    Padding padding;
    // Where the block of children sits inside the padded rectangle.
    TextAlignment childAlignment = TextAlignment::UpperLeft;

    // Places the children now.
    virtual void ApplyLayout() = 0;

protected:
    std::vector<RectTransform*> LayoutChildren() const;
    // 0, 0.5 or 1 along x (left to right) and y (top to bottom) for childAlignment.
    glm::vec2 AlignmentFactors() const;
    // Puts a child's top-left corner at p_topLeft (measured right and down from the padded
    // parent's top-left corner, padding included) with size p_size.
    static void Place(RectTransform& p_child, glm::vec2 p_topLeft, glm::vec2 p_size);
};

}  // namespace platform
