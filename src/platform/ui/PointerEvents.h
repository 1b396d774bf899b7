#pragma once
// Pointer events of the user interface and the interfaces of the components that receive them.
// The event system sends each event to the first object, from the top-most raycast target up
// through its parents, that has an enabled component implementing the interface; every such
// component of that object receives it.
#include <glm/glm.hpp>

#include "platform/Handle.h"

namespace platform {

class SceneObject;

struct PointerEventData {
    int pointerId = 0;
    glm::vec2 position{0.0f};           // window pixels, origin bottom-left
    glm::vec2 pressPosition{0.0f};      // where the current press began
    glm::vec2 delta{0.0f};              // movement since the previous frame, pixels
    glm::vec2 scrollDelta{0.0f};        // wheel notches this frame (y: away from the user > 0)
    Handle<SceneObject> raycastTarget;  // the top-most target under the pointer, if any
    Handle<SceneObject> pointerPress;   // the object that received the press, if any
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& p_event) = 0;
};

// Sent to the object that received the press, wherever the pointer is released.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& p_event) = 0;
};

// Sent when press and release land on the same object and no drag took the press over.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& p_event) = 0;
};

// A drag starts once a held pointer has moved a few pixels from where it was pressed; the drag
// handler then takes the press over from whatever else received it.
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& p_event) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& p_event) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& p_event) = 0;
};

// Sent to the first handler under the pointer when the wheel turns, pressed or not.
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(const PointerEventData& p_event) = 0;
};

// Marks an interface element that stands for the world behind the interface: a press that lands
// on it also counts as a press on the world's colliders (WorldPointerHandler).
class IWorldInputArea {
public:
    virtual ~IWorldInputArea() = default;
};

}  // namespace platform
