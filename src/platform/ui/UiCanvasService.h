#pragma once
// The user interface's engine service. Before Start in every frame it runs the event system for
// the pointer (mouse button 0, or a touch, which the backends map to it); at the end of the
// frame it raises EndOfFrame; once the frame's destroys and scene loads are done it lays out the
// canvases, once, for both backends alike; when the renderer asks, it lists what the canvases
// draw, back to front: root canvases by sorting order, then hierarchy order inside. Presses
// therefore hit the layout that was last drawn, and drawing changes nothing.
//
// Graphics below a RectMask are drawn and hit only inside its rectangle. The wheel goes to the
// first IScrollHandler under the pointer. A press goes to the top-most raycast target under the
// pointer and bubbles up its parents to the first object that handles it (see PointerEvents.h). A
// press that lands on no interface element, or on an IWorldInputArea, also reaches the world: when
// press and release both hit the same box collider through the main camera, its WorldPointerHandler
// components hear OnMouseUpAsButton.
#include <vector>

#include <glm/glm.hpp>

#include "platform/Engine.h"
#include "platform/Event.h"
#include "platform/Handle.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiDrawList.h"

namespace platform {

class BoxCollider;
class Canvas;
class Graphic;

class UiCanvasService : public EngineService, public UiDrawSource {
public:
    explicit UiCanvasService(Engine& p_engine) : _engine(p_engine) {}

    // Pixels a held pointer moves before a drag starts.
    float dragThreshold = 10.0f;
    // Raised in the end-of-frame step, after every update of the frame.
    Event<UiCanvasService> EndOfFrame;

    void OnInput() override;
    void OnEndOfFrame() override;
    void OnLayout() override;
    void BuildDrawList(int p_windowWidth, int p_windowHeight, UiDrawList& p_out) override;

    // The window the canvases fit: the renderer's while it builds a draw list, else Input's.
    glm::vec2 GetWindowSize() const;
    // Enabled root canvases on active objects, in drawing order.
    std::vector<Canvas*> GetRootCanvases() const;
    // Called by canvases as they are enabled and disabled.
    void Register(Canvas& p_canvas);
    void Unregister(Canvas& p_canvas);
    // Runs every enabled layout group, parents before children (OnLayout, once a frame).
    void ApplyLayouts();
    // The object of the top-most raycast target containing a window point, or null.
    SceneObject* Raycast(const glm::vec2& p_screenPoint) const;
    // Whether a press is being held, and the object that received it.
    bool IsPressHeld() const { return _press.active; }
    SceneObject* GetPressObject() const { return _press.press.Get(); }

private:
    struct PressState {
        bool active = false;
        glm::vec2 pressPosition{0.0f};
        glm::vec2 lastPosition{0.0f};
        Handle<SceneObject> raycast;
        Handle<SceneObject> press;
        Handle<SceneObject> drag;
        bool dragging = false;
        bool eligibleForClick = false;
        bool onWorld = false;
        Handle<BoxCollider> worldCollider;
    };

    void Press(const glm::vec2& p_position);
    void Move(const glm::vec2& p_position);
    void Release(const glm::vec2& p_position);
    // The wheel goes to the first scroll handler under the pointer.
    void Scroll(const glm::vec2& p_position, float p_delta);
    static PointerEventData MakeEvent(const glm::vec2& p_position, SceneObject* p_target,
                                      const PressState& p_press);
    static bool IsWorldTarget(const SceneObject* p_target);
    // Scene, then sibling indices from the root down: sorts objects in hierarchy order.
    std::vector<int> HierarchyKey(const SceneObject& p_object) const;
    BoxCollider* WorldColliderAt(const glm::vec2& p_position) const;

    Engine& _engine;
    // Kept by the canvases themselves, so that no frame has to search the scenes for them.
    mutable std::vector<Handle<Canvas>> _canvases;
    PressState _press;
    glm::vec2 _windowOverride{0.0f};
};

}  // namespace platform
