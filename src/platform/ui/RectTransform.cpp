/*
 * Works out where a rectangle lands by climbing the parents on each query; nothing is cached, so a
 * changed field shows in the next call. Resolve and ResolveParentOf call each other upward until a
 * root canvas or the top of the tree ends the climb; on the way back each level places itself in
 * its parent's rectangle and scales the space about its pivot. The getters are views of that one
 * result.
 */
#include "platform/ui/RectTransform.h"

#include "platform/SceneObject.h"
#include "platform/ui/Canvas.h"

namespace platform {
namespace {

const Canvas* RootCanvasOn(const SceneObject& p_object) {
    const Canvas* canvas = p_object.GetComponent<Canvas>();
    return canvas && canvas->IsRootCanvas() ? canvas : nullptr;
}

}  // namespace

void RectTransform::ResolveParentOf(const SceneObject& p_object, Rect& p_rect, RectSpace& p_space) {
    // Objects that are neither rectangles nor canvases are passed through.
    for (const SceneObject* o = p_object.GetParent(); o; o = o->GetParent()) {
        if (const auto* rect = o->GetComponent<RectTransform>()) {
            rect->Resolve(p_rect, p_space);
            return;
        }
        if (const Canvas* canvas = RootCanvasOn(*o)) {
            p_rect = {glm::vec2(0.0f), canvas->GetSize()};
            p_space = {};
            return;
        }
    }
    p_rect = {};
    p_space = {};
}

void RectTransform::Resolve(Rect& p_local, RectSpace& p_content) const {
    // A root canvas fills its own space from (0, 0), so anchors and scale on the same object are
    // ignored.
    if (const Canvas* canvas = RootCanvasOn(GetSceneObject())) {
        p_local = {glm::vec2(0.0f), canvas->GetSize()};
        p_content = {};
        return;
    }
    Rect parentRect;
    RectSpace parentSpace;
    ResolveParentOf(GetSceneObject(), parentRect, parentSpace);

    // On one axis: parent from 0 to 200, anchors 0.25 and 0.75 give 50 and 150. With sizeDelta 20,
    // pivot 0.5 and anchoredPosition 10, the size is 120, the pivot sits at 110 and the rectangle
    // runs from 50 to 170.
    const glm::vec2 anchorLo = parentRect.min + anchorMin * parentRect.size;
    const glm::vec2 anchorHi = parentRect.min + anchorMax * parentRect.size;
    const glm::vec2 size = (anchorHi - anchorLo) + sizeDelta;
    const glm::vec2 pivotAt = anchorLo + (anchorHi - anchorLo) * pivot + anchoredPosition;
    p_local = {pivotAt - size * pivot, size};
    // The element's own scale goes into p_content only; p_local stays unscaled.
    const glm::vec3& scale = GetSceneObject().GetTransform().localScale;
    p_content = parentSpace.ScaledAbout(pivotAt, glm::vec2(scale.x, scale.y));
}

Rect RectTransform::GetLocalRect() const {
    Rect local;
    RectSpace content;
    Resolve(local, content);
    return local;
}

void RectTransform::SetSize(const glm::vec2& p_size) {
    // The anchor span does not change here, so the missing size goes straight into sizeDelta:
    // width 120 with sizeDelta 20, asked for 150, gives sizeDelta 50.
    sizeDelta += p_size - GetSize();
}

void RectTransform::SetWidth(float p_width) {
    SetSize({p_width, GetSize().y});
}

void RectTransform::SetHeight(float p_height) {
    SetSize({GetSize().x, p_height});
}

RectSpace RectTransform::GetContentSpace() const {
    Rect local;
    RectSpace content;
    Resolve(local, content);
    return content;
}

RectSpace RectTransform::GetParentSpace() const {
    if (RootCanvasOn(GetSceneObject()))
        return {};
    Rect parentRect;
    RectSpace parentSpace;
    ResolveParentOf(GetSceneObject(), parentRect, parentSpace);
    return parentSpace;
}

Rect RectTransform::GetCanvasRect() const {
    Rect local;
    RectSpace content;
    Resolve(local, content);
    // The content space applies the element's own scale about its pivot, which the local rectangle
    // leaves out.
    return content.ToCanvas(local);
}

Rect RectTransform::GetScreenRect() const {
    const Rect onCanvas = GetCanvasRect();
    const Canvas* canvas = GetRootCanvas();
    const float scale = canvas ? canvas->GetScaleFactor() : 1.0f;
    return {onCanvas.min * scale, onCanvas.size * scale};
}

Canvas* RectTransform::GetRootCanvas() const {
    Canvas* found = nullptr;
    // Climbs to the top without stopping early, so the outermost canvas wins over nested ones.
    for (const SceneObject* o = &GetSceneObject(); o; o = o->GetParent()) {
        if (auto* canvas = o->GetComponent<Canvas>())
            found = canvas;
    }
    return found;
}

RectTransform* RectTransform::GetParentRect() const {
    for (const SceneObject* o = GetSceneObject().GetParent(); o; o = o->GetParent()) {
        if (auto* rect = o->GetComponent<RectTransform>())
            return rect;
    }
    return nullptr;
}

void RectTransform::Stretch() {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    anchoredPosition = glm::vec2(0.0f);
    sizeDelta = glm::vec2(0.0f);
}

void RectTransform::SetAnchor(const glm::vec2& p_point) {
    // With both anchors at one point the span is zero, and the size becomes sizeDelta alone;
    // anchoredPosition is kept.
    anchorMin = anchorMax = pivot = p_point;
}

}  // namespace platform
