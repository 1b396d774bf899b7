#pragma once
// Arranges the active child rectangles of its object, in sibling order, once a frame when the
// canvas lays out (after the frame's updates, before drawing). Children are anchored at the
// parent's top-left corner and keep the positions last given when the group is disabled.
#include <optional>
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

    // Places the children now; nothing happens without a RectTransform or without children.
    void ApplyLayout();

protected:
    // Places p_children (active, in sibling order, never empty) in a padded area of p_inner.
    virtual void Arrange(const std::vector<RectTransform*>& p_children, glm::vec2 p_inner) = 0;
    // The size of the rectangle inside the padding; nothing without a RectTransform.
    std::optional<glm::vec2> InnerSize() const;
    // The top-left corner, padding included, of a p_block-sized block that childAlignment
    // places in a padded area of p_inner.
    glm::vec2 AlignedCorner(glm::vec2 p_block, glm::vec2 p_inner) const;
    // Puts a child's top-left corner at p_topLeft (measured right and down from the padded
    // parent's top-left corner, padding included) with size p_size.
    static void Place(RectTransform& p_child, glm::vec2 p_topLeft, glm::vec2 p_size);

private:
    std::vector<RectTransform*> LayoutChildren() const;
};

}  // namespace platform
