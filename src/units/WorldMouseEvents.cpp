/*
 * Pointer handlers raise static flags, and a callback at the canvas service's end of frame lowers
 * the two pulses. Without the connection made in Awake, a pulse would stay up after its frame.
 */
#include "units/WorldMouseEvents.h"

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiCanvasService.h"
#include "platform/ui/UiImage.h"

namespace game {

void WorldMouseEvents::Awake() {
    _endOfFrame = GetEngine().Service<platform::UiCanvasService>().EndOfFrame.Connect(
        [] { WorldMouseEvents::EndOfFrame(); });
}

// A press and release within one frame leave both pulses true and IsPointer false.
void WorldMouseEvents::OnPointerDown(const platform::PointerEventData&) {
    IsPointerDown = true;
    IsPointer = true;
}

void WorldMouseEvents::OnPointerUp(const platform::PointerEventData&) {
    IsPointerUp = true;
    IsPointer = false;
}

void WorldMouseEvents::EndOfFrame() {
    IsPointerUp = false;
    IsPointerDown = false;
}

WorldMouseEvents& WorldMouseEvents::CreateArea(platform::SceneObject& p_canvas,
                                               std::string p_name) {
    platform::SceneObject& area = p_canvas.CreateChild(std::move(p_name));
    // Being the first sibling puts the area behind the other children, so they get a press before
    // it does.
    area.SetAsFirstSibling();
    area.AddComponent<platform::RectTransform>().Stretch();
    auto& image = area.AddComponent<platform::UiImage>();
    image.color = {0.0f, 0.0f, 0.0f, 0.0f};
    return area.AddComponent<WorldMouseEvents>();
}

}  // namespace game
