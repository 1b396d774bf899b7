/*
 * Turns drags and wheel turns into a new anchoredPosition for the content. Both routes end in
 * SetContentPosition, which clamps before it writes. A drag works from the two positions stored
 * when it began, not from the previous event, so a pointer pulled past the limit has to come back
 * before the content moves again.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>

#include "platform/SceneObject.h"
#include "platform/ui/Canvas.h"

namespace platform {

RectTransform* ScrollRect::Viewport() const {
    if (RectTransform* view = viewport.Get())
        return view;
    return GetComponent<RectTransform>();
}

glm::vec2 ScrollRect::GetContentPosition() const {
    const RectTransform* rect = content.Get();
    return rect ? rect->anchoredPosition : glm::vec2(0.0f);
}

glm::vec2 ScrollRect::ClampContentPosition(const glm::vec2& p_position) const {
    // Without content or a viewport rectangle there is nothing to clamp against, and the position
    // comes back as given; so does a non-scrolling axis.
    const RectTransform* rect = content.Get();
    const RectTransform* view = Viewport();
    if (!rect || !view)
        return p_position;
    // Both rectangles in the space the content is placed in.
    const RectSpace space = rect->GetParentSpace();
    const Rect viewOnCanvas = view->GetCanvasRect();
    const glm::vec2 viewLo = space.FromCanvas(viewOnCanvas.min);
    const glm::vec2 viewHi = space.FromCanvas(viewOnCanvas.Max());
    const Rect local = rect->GetLocalRect();
    // The local rectangle belongs to the current anchoredPosition, so shifting it by the
    // difference tests the new position without writing it.
    const glm::vec2 shift = p_position - rect->anchoredPosition;

    glm::vec2 result = p_position;
    for (int axis = 0; axis < 2; ++axis) {
        if ((axis == 0 && !horizontal) || (axis == 1 && !vertical))
            continue;
        // A negative scale swaps the corners when they are mapped back from the canvas, so they
        // are put in order again.
        const float viewMin = std::min(viewLo[axis], viewHi[axis]);
        const float viewMax = std::max(viewLo[axis], viewHi[axis]);
        float lo = local.min[axis] + shift[axis];
        float hi = lo + local.size[axis];
        // Content smaller than the view is treated as view-sized about its pivot.
        const float gap = (viewMax - viewMin) - local.size[axis];
        if (gap > 0.0f) {
            // With a view from 0 to 300, content 100 wide and pivot 0, all 200 of the gap goes to
            // the right, so the content's left edge rests at 0.
            lo -= gap * rect->pivot[axis];
            hi += gap * (1.0f - rect->pivot[axis]);
        }
        // After the padding the span is at least as wide as the view, so only one end can leave a
        // gap. In a view from 0 to 300, content 500 wide starting at 20 moves by -20; starting at
        // -250 it ends at 250 and moves by +50.
        if (lo > viewMin)
            result[axis] -= lo - viewMin;
        else if (hi < viewMax)
            result[axis] += viewMax - hi;
    }
    return result;
}

void ScrollRect::SetContentPosition(const glm::vec2& p_position) {
    if (RectTransform* rect = content.Get())
        rect->anchoredPosition = ClampContentPosition(p_position);
}

void ScrollRect::OnBeginDrag(const PointerEventData& p_event) {
    if (!content)
        return;
    _dragging = true;
    _contentStart = GetContentPosition();
    // Measured from the press, so the few pixels before the drag started are not lost.
    _pointerStart = p_event.pressPosition;
}

void ScrollRect::OnDrag(const PointerEventData& p_event) {
    RectTransform* rect = content.Get();
    // Ignores moves when the drag began without content, since no start position was stored.
    if (!_dragging || !rect)
        return;
    const Canvas* canvas = rect->GetRootCanvas();
    const float pixels = canvas ? canvas->GetScaleFactor() : 1.0f;
    // Converts window pixels to units of the content's parent: canvas factor 2 and parent scale
    // 1.5 give 3, so 30 pixels move the content 10 units. A zero scale gives no movement instead
    // of a division by zero.
    const glm::vec2 scale = rect->GetParentSpace().scale * pixels;
    glm::vec2 moved = p_event.position - _pointerStart;
    moved.x = scale.x != 0.0f ? moved.x / scale.x : 0.0f;
    moved.y = scale.y != 0.0f ? moved.y / scale.y : 0.0f;
    glm::vec2 target = _contentStart;
    if (horizontal)
        target.x += moved.x;
    if (vertical)
        target.y += moved.y;
    SetContentPosition(target);
}

void ScrollRect::OnEndDrag(const PointerEventData&) {
    _dragging = false;
}

void ScrollRect::OnScroll(const PointerEventData& p_event) {
    if (!content)
        return;
    glm::vec2 delta = p_event.scrollDelta;
    // A sideways view takes the ordinary wheel as its own axis.
    if (horizontal && !vertical && delta.x == 0.0f)
        delta = {-delta.y, 0.0f};
    // Wheel -1 on a sideways view becomes delta.x 1 and, at sensitivity 250, moves the content 250
    // units to the left, which shows what lies to its right.
    glm::vec2 target = GetContentPosition();
    if (horizontal)
        target.x -= delta.x * scrollSensitivity;
    if (vertical)
        target.y -= delta.y * scrollSensitivity;
    SetContentPosition(target);
}

}  // namespace platform
