#pragma once
// Lays the tutorial popup out on the level scene's canvas: the title, a picture per page on the
// left, the page's text on the right and the close button.
namespace platform {
class SceneObject;
}

namespace game {

class TutorialPopup;

struct TutorialPopupLayout {
    // Builds the popup, closed, as the last child of p_canvas.
    static TutorialPopup& Build(platform::SceneObject& p_canvas);
};

}  // namespace game
