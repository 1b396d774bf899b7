#pragma once
// The root of a screen-space user interface. Its children are laid out in canvas units on a
// reference 1920x1080 screen. By default the canvas keeps that whole reference area visible in
// any window:
//
//   scale factor (window pixels per canvas unit) = min(window width / 1920, window height / 1080)
//
// so a window wider than 16:9 matches the height (the canvas grows wider than 1920 units) and a
// narrower one matches the width (the canvas grows taller than 1080 units). A fixed match can be
// set instead: 0 matches the width, 1 the height, values between blend the two logarithmically.
// The canvas rectangle starts at the window's bottom-left corner.
#include <glm/glm.hpp>

#include "platform/Component.h"

namespace platform {

class Canvas : public Component {
public:
    glm::vec2 referenceResolution{1920.0f, 1080.0f};
    // Root canvases draw in ascending order, hierarchy order among equals.
    int sortingOrder = 0;
    enum class ScaleMode { Expand, MatchWidthOrHeight };
    ScaleMode scaleMode = ScaleMode::Expand;
    float matchWidthOrHeight = 0.0f;  // with MatchWidthOrHeight

    // Enabled canvases are known to the service that lays out, draws and feeds input to them.
    void OnEnable() override;
    void OnDisable() override;

    // Window pixels per canvas unit.
    float GetScaleFactor() const;
    // The canvas size in canvas units.
    glm::vec2 GetSize() const;
    // The window size the canvas is fitted to, in pixels.
    glm::vec2 GetWindowSize() const;
    // A root canvas has no canvas above it; canvases nested in another are plain content.
    bool IsRootCanvas() const;

    // The default rule on its own, for a given window and reference size.
    static float ScaleFactorFor(glm::vec2 p_window, glm::vec2 p_reference);
};

}  // namespace platform
