#pragma once
// What a widget of the bars' layer keeps to stand over a point of the world as the main camera
// sees it: its own rectangle and size, its root canvas and the layer above it.
#include <glm/glm.hpp>

#include "platform/Handle.h"

namespace platform {
class Canvas;
class Component;
class RectTransform;
}  // namespace platform

namespace game {

class ProgressBars;

class CanvasFollower {
public:
    // Finds them from p_widget; without a ProgressBars above it, warns that the p_kind stays
    // where it is.
    void Find(platform::Component& p_widget, const char* p_kind);

    ProgressBars* Bars() const { return _bars.Get(); }
    // The widget's size when it was found.
    glm::vec2 Size() const { return _size; }
    // Moves the widget over p_world, p_rise canvas units higher; nothing without its
    // rectangle or the layer.
    void PlaceOver(const glm::vec3& p_world, float p_rise) const;

private:
    glm::vec2 _size{0.0f};
    // The root canvas, whose rectangle is the canvas's size.
    platform::Handle<platform::Canvas> _rootCanvas;
    platform::Handle<platform::RectTransform> _thisRect;
    platform::Handle<ProgressBars> _bars;
};

}  // namespace game
