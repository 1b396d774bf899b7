#pragma once
// Turns presses on the world area (a transparent, full-screen interface element lying behind
// every other element of the heads-up display) into three flags shared by the whole game.
// Presses on buttons in front never reach it. The flags are set by the event system before the
// frame's updates and the two pulses are cleared in the end-of-frame step, so every reader in
// one frame sees the same values.
#include <string>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/ui/PointerEvents.h"

namespace platform {
class SceneObject;
}

namespace game {

class WorldMouseEvents : public platform::Component,
                         public platform::IPointerDownHandler,
                         public platform::IPointerUpHandler,
                         public platform::IWorldInputArea {
public:
    // True during the frame in which the pointer was released on the world area.
    static inline bool IsPointerUp = false;
    // True during the frame in which the pointer was pressed on the world area.
    static inline bool IsPointerDown = false;
    // True from a press on the world area until the next release.
    static inline bool IsPointer = false;

    void Awake() override;
    void OnPointerDown(const platform::PointerEventData& p_event) override;
    void OnPointerUp(const platform::PointerEventData& p_event) override;

    // Clears the one-frame pulses; IsPointer is kept.
    static void EndOfFrame();

    // Builds the world area as the first (bottom-most) child of p_canvas: a rectangle filling
    // it, a fully transparent image that catches presses, and this component.
    static WorldMouseEvents& CreateArea(platform::SceneObject& p_canvas,
                                        std::string p_name = "WorldMouseEvents");

private:
    platform::ScopedConnection _endOfFrame;
};

}  // namespace game
