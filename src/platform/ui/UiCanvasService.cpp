/*
 * Drives the canvases: pointer events, layout and the draw list. Raycast and BuildDrawList share
 * WalkGraphics, so hits and drawing follow the same order and clipping. OnInput turns the button
 * state into Press, Move and Release, which pass one PressState from frame to frame; it holds
 * handles because event handlers may destroy the objects in it. The window override is set only
 * while a draw list is built, and canvas sizes depend on it.
 */
#include "platform/ui/UiCanvasService.h"

#include <algorithm>

#include "platform/SceneObject.h"
#include "platform/input/WorldPointerHandler.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"

namespace platform {
namespace {

constexpr int kPointerButton = 0;

// The part of the window a graphic may cover: everything, or the masks above it intersected.
struct Clip {
    // While this is false nothing is clipped and rect carries no meaning.
    bool active = false;
    Rect rect;

    Clip Within(const Rect& p_mask) const {
        if (!active)
            return {true, p_mask};
        // Masks that do not meet give an empty clip, not a negative size: 0 to 10 with 20 to 30
        // gives lo 20 and hi 20. The result stays active, so everything below is hidden.
        const glm::vec2 lo = glm::max(rect.min, p_mask.min);
        const glm::vec2 hi = glm::max(lo, glm::min(rect.Max(), p_mask.Max()));
        return {true, {lo, hi - lo}};
    }
    bool Contains(const glm::vec2& p_point) const { return !active || rect.Contains(p_point); }
    bool Overlaps(const Rect& p_other) const {
        if (!active)
            return true;
        const glm::vec2 lo = glm::max(rect.min, p_other.min);
        const glm::vec2 hi = glm::min(rect.Max(), p_other.Max());
        // Strict comparison: rectangles that only touch do not overlap, and an empty clip overlaps
        // nothing.
        return hi.x > lo.x && hi.y > lo.y;
    }
};

// Visits the enabled graphics under p_object in drawing order with the alpha of the canvas
// groups above them, whether those groups let them catch presses, and their clip.
template <class Visit>
void WalkGraphics(const SceneObject& p_object, float p_alpha, bool p_raycasts, Clip p_clip,
                  Visit& p_visit) {
    // An inactive object hides its whole subtree, because the walk stops before its children.
    if (!p_object.IsActiveSelf())
        return;
    // Alpha, raycast flag and clip are by-value parameters, so changes reach this object and its
    // descendants but not its siblings. Nested groups multiply: 0.5 inside 0.5 gives 0.25.
    p_object.ForEachComponent<CanvasGroup>([&](const CanvasGroup& p_group) {
        if (!p_group.IsEnabled())
            return;
        p_alpha *= p_group.alpha;
        p_raycasts = p_raycasts && p_group.blocksRaycasts;
    });
    p_object.ForEachComponent<Graphic>([&](Graphic& p_graphic) {
        if (p_graphic.IsEnabled())
            p_visit(p_graphic, p_alpha, p_raycasts, p_clip);
    });
    // Runs after the object's own graphics were visited, so a mask clips its children but not a
    // graphic beside it on the same object.
    p_object.ForEachComponent<RectMask>([&](const RectMask& p_mask) {
        if (!p_mask.IsEnabled())
            return;
        if (const auto* rect = p_object.GetComponent<RectTransform>())
            p_clip = p_clip.Within(rect->GetScreenRect());
    });
    // Children come after their parent and in sibling order, so later ones lie on top.
    for (const auto& child : p_object.Children())
        WalkGraphics(*child, p_alpha, p_raycasts, p_clip, p_visit);
}

template <class I>
bool HasHandler(const SceneObject& p_object) {
    for (I* handler : p_object.GetComponents<I>()) {
        // The interface knows nothing of enabled state, so the handler is cast across to its
        // Component; one that is not a Component does not count as live.
        if (auto* component = dynamic_cast<Component*>(handler);
            component && component->IsActiveAndEnabled()) {
            return true;
        }
    }
    return false;
}

// The first object from p_from up through its parents with a live handler of I.
template <class I>
SceneObject* FindHandler(SceneObject* p_from) {
    for (SceneObject* o = p_from; o; o = o->GetParent()) {
        if (HasHandler<I>(*o))
            return o;
    }
    return nullptr;
}

// Calls every live handler of I on the object; handlers may destroy or disable one another.
template <class I, class Call>
void Send(SceneObject* p_object, Call&& p_call) {
    if (!p_object)
        return;
    // Handles are collected before the first call, so the loop does not depend on the object's
    // component list, which a handler may change. Each one is looked up and checked again just
    // before its turn.
    std::vector<Handle<Component>> targets;
    for (I* handler : p_object->GetComponents<I>()) {
        if (auto* component = dynamic_cast<Component*>(handler))
            targets.emplace_back(component);
    }
    for (auto& target : targets) {
        Component* component = target.Get();
        if (!component || !component->IsActiveAndEnabled())
            continue;
        if (auto* handler = dynamic_cast<I*>(component))
            p_call(*handler);
    }
}

}  // namespace

glm::vec2 UiCanvasService::GetWindowSize() const {
    // Both sides must be positive, so a zero override means that none is set.
    if (_windowOverride.x > 0.0f && _windowOverride.y > 0.0f)
        return _windowOverride;
    const Input& input = _engine.GetInput();
    return {static_cast<float>(input.screenWidth), static_cast<float>(input.screenHeight)};
}

void UiCanvasService::Register(Canvas& p_canvas) {
    for (const auto& known : _canvases) {
        // A second entry for the same canvas would have it drawn twice.
        if (known.Is(&p_canvas))
            return;
    }
    _canvases.emplace_back(&p_canvas);
}

void UiCanvasService::Unregister(Canvas& p_canvas) {
    std::erase_if(_canvases, [&](const Handle<Canvas>& p_h) { return p_h.Is(&p_canvas); });
}

std::vector<Canvas*> UiCanvasService::GetRootCanvases() const {
    // Dropping dead handles first is what lets the loop below use Get() without a null check.
    std::erase_if(_canvases, [](const Handle<Canvas>& p_h) { return !p_h; });
    std::vector<std::pair<std::vector<int>, Canvas*>> keyed;
    for (const auto& handle : _canvases) {
        Canvas* canvas = handle.Get();
        if (!canvas->IsActiveAndEnabled() || !canvas->GetSceneObject().IsLive() ||
            !canvas->IsRootCanvas()) {
            continue;
        }
        keyed.emplace_back(HierarchyKey(canvas->GetSceneObject()), canvas);
    }
    // Equal sorting orders fall back to comparing the keys number by number: {0, 1, 5} comes
    // before {0, 2}.
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        if (a.second->sortingOrder != b.second->sortingOrder)
            return a.second->sortingOrder < b.second->sortingOrder;
        return a.first < b.first;
    });
    std::vector<Canvas*> canvases;
    canvases.reserve(keyed.size());
    for (const auto& entry : keyed)
        canvases.push_back(entry.second);
    return canvases;
}

std::vector<int> UiCanvasService::HierarchyKey(const SceneObject& p_object) const {
    std::vector<int> key;
    // Collected from the object upward with the scene last, then reversed. Sibling 2 under root 1
    // in scene 0 pushes 2, 1, 0 and yields {0, 1, 2}. A scene that is not in the list gets the
    // index past the end and sorts last.
    const SceneObject* root = &p_object;
    for (; root->GetParent(); root = root->GetParent())
        key.push_back(root->GetSiblingIndex());
    key.push_back(root->GetSiblingIndex());
    const auto scenes = _engine.GetScenes().AllScenes();
    const auto scene = std::find(scenes.begin(), scenes.end(), root->GetScene());
    key.push_back(static_cast<int>(scene - scenes.begin()));
    std::reverse(key.begin(), key.end());
    return key;
}

void UiCanvasService::ApplyLayouts() {
    for (Canvas* canvas : GetRootCanvases()) {
        for (LayoutGroup* group : canvas->GetSceneObject().GetComponentsInChildren<LayoutGroup>()) {
            if (group->IsEnabled())
                group->ApplyLayout();
        }
    }
}

// Graphics are visited back to front and each hit overwrites the one before, so the last is the
// top-most. Alpha is not looked at: a fully transparent graphic still catches presses.
SceneObject* UiCanvasService::Raycast(const glm::vec2& p_screenPoint) const {
    SceneObject* top = nullptr;
    auto visit = [&](Graphic& p_graphic, float, bool p_raycasts, const Clip& p_clip) {
        if (!p_raycasts || !p_graphic.raycastTarget || !p_clip.Contains(p_screenPoint))
            return;
        const RectTransform* rect = p_graphic.GetRectTransform();
        if (rect && rect->GetScreenRect().Contains(p_screenPoint))
            top = &p_graphic.GetSceneObject();
    };
    for (Canvas* canvas : GetRootCanvases())
        WalkGraphics(canvas->GetSceneObject(), 1.0f, true, Clip{}, visit);
    return top;
}

void UiCanvasService::BuildDrawList(int p_windowWidth, int p_windowHeight, UiDrawList& p_out) {
    p_out.Clear();
    // Has to be set before any canvas is asked for its scale or size, so that the list fits the
    // window being drawn.
    _windowOverride = {static_cast<float>(p_windowWidth), static_cast<float>(p_windowHeight)};
    for (Canvas* canvas : GetRootCanvases()) {
        const float pixels = canvas->GetScaleFactor();
        auto visit = [&](Graphic& p_graphic, float p_alpha, bool, const Clip& p_clip) {
            const RectTransform* rect = p_graphic.GetRectTransform();
            if (!rect)
                return;
            Color color = p_graphic.color;
            // Changes a copy; the group's alpha must not build up in the graphic from frame to
            // frame.
            color.a *= p_alpha;
            if (color.a <= 0.0f)
                return;
            const Rect onScreen = rect->GetScreenRect();
            if (onScreen.size.x <= 0.0f || onScreen.size.y <= 0.0f || !p_clip.Overlaps(onScreen))
                return;
            UiDrawCommand command;
            // A graphic partly outside the clip keeps its full rectangle; the clip travels with
            // the command for the cut to be made when drawing. The clip rectangle counts only when
            // clipped is set.
            command.clipped = p_clip.active;
            command.clipMin = p_clip.rect.min;
            command.clipSize = p_clip.rect.size;
            command.position = onScreen.min;
            command.size = onScreen.size;
            command.color = color;
            if (const auto* image = dynamic_cast<const UiImage*>(&p_graphic)) {
                command.kind = UiDrawCommand::Kind::Image;
                command.sprite = image->sprite;
            } else if (const auto* label = dynamic_cast<const Label*>(&p_graphic)) {
                if (label->text.empty())
                    return;
                command.kind = UiDrawCommand::Kind::Text;
                command.text = label->text;
                // Font size 20, canvas factor 2 and vertical scale -0.5 give 20 pixels; the
                // absolute value keeps mirrored text at a positive size.
                command.fontSize =
                    label->fontSize * pixels * std::abs(rect->GetContentSpace().scale.y);
                command.alignment = label->alignment;
                command.bold = label->bold;
            } else {
                // Other kinds of graphic draw nothing, yet Raycast can still hit them.
                return;
            }
            p_out.commands.push_back(std::move(command));
        };
        WalkGraphics(canvas->GetSceneObject(), 1.0f, true, Clip{}, visit);
    }
    // Back to Input's window size for callers outside drawing.
    _windowOverride = glm::vec2(0.0f);
}

void UiCanvasService::OnInput() {
    _windowOverride = glm::vec2(0.0f);
    const Input& input = _engine.GetInput();
    const glm::vec2 position = input.mousePosition;
    const bool down = input.GetMouseButtonDown(kPointerButton);
    const bool up = input.GetMouseButtonUp(kPointerButton);
    const bool held = input.GetMouseButton(kPointerButton);

    if (input.mouseScrollDelta != 0.0f)
        Scroll(position, input.mouseScrollDelta);

    if (down && up) {
        // Both in one frame: still held means a release and then a new press, else the other
        // way round (closing any press still open first).
        if (_press.active)
            Release(position);
        // A quick click that fits in one frame runs Press and then Release, so it still counts as
        // a click.
        Press(position);
        if (!held)
            Release(position);
    } else if (down) {
        // A new press while one is open means its release was missed; closing it first lets the
        // old receiver hear its pointer-up.
        if (_press.active)
            Release(position);
        Press(position);
    } else if (_press.active) {
        // Runs before a release in the same frame, so the last movement can still start or update
        // a drag before it ends.
        Move(position);
        // A release the backend never reported (focus lost) still ends the press.
        if (up || !held)
            Release(position);
    }
}

void UiCanvasService::OnEndOfFrame() {
    EndOfFrame.Raise();
}

void UiCanvasService::OnLayout() {
    _windowOverride = glm::vec2(0.0f);
    ApplyLayouts();
}

PointerEventData UiCanvasService::MakeEvent(const glm::vec2& p_position, SceneObject* p_target,
                                            const PressState& p_press) {
    // The press state is a parameter because Release has already cleared _press when it builds its
    // event. The delta is measured from lastPosition, so that may only be updated after the event
    // is made.
    PointerEventData event;
    event.pointerId = kPointerButton;
    event.position = p_position;
    event.pressPosition = p_press.pressPosition;
    event.delta = p_position - p_press.lastPosition;
    event.raycastTarget = Handle<SceneObject>(p_target);
    event.pointerPress = p_press.press;
    return event;
}

bool UiCanvasService::IsWorldTarget(const SceneObject* p_target) {
    // Only the target itself is checked for IWorldInputArea, not its parents.
    return !p_target || !p_target->GetComponents<IWorldInputArea>().empty();
}

BoxCollider* UiCanvasService::WorldColliderAt(const glm::vec2& p_position) const {
    const Camera* camera = Camera::Main(_engine);
    if (!camera)
        return nullptr;
    const auto hit = Physics::Raycast(_engine, camera->ScreenPointToRay(p_position));
    return hit ? hit->collider.Get() : nullptr;
}

void UiCanvasService::Press(const glm::vec2& p_position) {
    SceneObject* target = Raycast(p_position);
    // Starts from a blank state, so nothing of an earlier press carries over.
    _press = {};
    _press.active = true;
    _press.pressPosition = _press.lastPosition = p_position;
    _press.raycast = Handle<SceneObject>(target);
    _press.eligibleForClick = true;
    // Drag and press receivers are searched separately. For a button inside a scroll view, the
    // button gets the press and the scroll view is kept for a possible drag.
    _press.drag = Handle<SceneObject>(FindHandler<IDragHandler>(target));
    _press.onWorld = IsWorldTarget(target);
    if (_press.onWorld)
        _press.worldCollider = Handle<BoxCollider>(WorldColliderAt(p_position));

    if (SceneObject* receiver = FindHandler<IPointerDownHandler>(target)) {
        // Stored before the handlers run, so that GetPressObject and the event's pointerPress
        // already name the receiver.
        _press.press = Handle<SceneObject>(receiver);
        const PointerEventData event = MakeEvent(p_position, target, _press);
        Send<IPointerDownHandler>(receiver, [&](auto& p_h) { p_h.OnPointerDown(event); });
    } else {
        // Without a pointer-down handler, the click handler's object is remembered, so that
        // Release can still click it.
        _press.press = Handle<SceneObject>(FindHandler<IPointerClickHandler>(target));
    }
}

void UiCanvasService::Move(const glm::vec2& p_position) {
    SceneObject* drag = _press.drag.Get();
    // The threshold is inclusive and measured in a straight line: at 10 pixels, a move of (6, 8)
    // starts a drag and (6, 7) does not.
    if (drag && !_press.dragging &&
        glm::length(p_position - _press.pressPosition) >= dragThreshold) {
        _press.dragging = true;
        const PointerEventData event = MakeEvent(p_position, _press.raycast.Get(), _press);
        Send<IBeginDragHandler>(drag, [&](auto& p_h) { p_h.OnBeginDrag(event); });
        // The drag takes the press over: whatever held it hears the release now, and no click.
        SceneObject* pressed = _press.press.Get();
        // An object that handles both press and drag keeps its press and can still be clicked on
        // release. Otherwise the press is cleared, so Release does not send a second pointer-up.
        if (pressed != drag) {
            Send<IPointerUpHandler>(pressed, [&](auto& p_h) { p_h.OnPointerUp(event); });
            _press.press.Reset();
            _press.eligibleForClick = false;
        }
        // Once a drag has started, the release no longer counts as a click on the world.
        _press.onWorld = false;
    }
    // The frame that starts a drag can also send its first OnDrag, after OnBeginDrag; a pointer
    // held still sends none. The drag object is looked up again because a handler above may have
    // destroyed it.
    if (_press.dragging && p_position != _press.lastPosition) {
        if (SceneObject* dragged = _press.drag.Get()) {
            const PointerEventData event = MakeEvent(p_position, _press.raycast.Get(), _press);
            Send<IDragHandler>(dragged, [&](auto& p_h) { p_h.OnDrag(event); });
        }
    }
    _press.lastPosition = p_position;
}

void UiCanvasService::Scroll(const glm::vec2& p_position, float p_delta) {
    SceneObject* target = Raycast(p_position);
    SceneObject* receiver = FindHandler<IScrollHandler>(target);
    if (!receiver)
        return;
    // The event borrows the current press state, so scrolling while the button is held also
    // reports the pressed object.
    PointerEventData event = MakeEvent(p_position, target, _press);
    event.scrollDelta = {0.0f, p_delta};
    Send<IScrollHandler>(receiver, [&](auto& p_h) { p_h.OnScroll(event); });
}

void UiCanvasService::Release(const glm::vec2& p_position) {
    SceneObject* target = Raycast(p_position);
    // The state is copied and cleared before any handler runs, so IsPressHeld is already false
    // inside them.
    const PressState press = _press;
    _press = {};
    _press.lastPosition = p_position;

    const PointerEventData event = MakeEvent(p_position, target, press);

    SceneObject* pressed = press.press.Get();
    Send<IPointerUpHandler>(pressed, [&](auto& p_h) { p_h.OnPointerUp(event); });
    // Looked up again because a pointer-up handler may have destroyed the object.
    pressed = press.press.Get();
    // The click handler found from the release point must be on the pressed object. Pressing a
    // button and releasing over its label still counts, since the search climbs from the label to
    // the button.
    if (pressed && press.eligibleForClick && pressed == FindHandler<IPointerClickHandler>(target))
        Send<IPointerClickHandler>(pressed, [&](auto& p_h) { p_h.OnPointerClick(event); });
    // The order is pointer-up, click, end of drag. The drag object hears the end even when the
    // press was taken from another object.
    if (press.dragging)
        Send<IEndDragHandler>(press.drag.Get(), [&](auto& p_h) { p_h.OnEndDrag(event); });

    BoxCollider* pressedCollider = press.worldCollider.Get();
    // A world click needs both ends on the world and on the same collider; releasing over an
    // ordinary interface element cancels it. The collider is looked up after the interface
    // handlers ran, so one destroyed by them gets no call.
    if (press.onWorld && pressedCollider && IsWorldTarget(target) &&
        WorldColliderAt(p_position) == pressedCollider) {
        Send<WorldPointerHandler>(&pressedCollider->GetSceneObject(),
                                  [](auto& p_h) { p_h.OnMouseUpAsButton(); });
    }
}

}  // namespace platform
