#pragma once
// The tutorial of the first five levels: one page per level, each with its picture and its
// text. The controller sets the page (the level id) before it opens the popup; a close button
// press is raised as OnCloseClicked for the controller to resume the level.
#include <array>
#include <string>

#include "platform/Event.h"
#include "platform/Handle.h"
#include "ui/Popup.h"

namespace platform {
class Button;
class SceneObject;
class TextWithShadow;
}  // namespace platform

namespace game {

class TutorialPopup : public Popup {
public:
    static constexpr int kPageCount = 5;

    platform::Handle<platform::TextWithShadow> Title;
    platform::Handle<platform::TextWithShadow> Text;
    platform::Handle<platform::SceneObject> Image1;
    platform::Handle<platform::SceneObject> Image2;
    platform::Handle<platform::SceneObject> Image3;
    platform::Handle<platform::SceneObject> Image4;
    platform::Handle<platform::SceneObject> Image5;
    // The page shown on the next open.
    int LevelId = 0;
    platform::Handle<platform::Button> CloseButton;

    // Raised when the player presses the close button of the open popup.
    platform::Event<TutorialPopup> OnCloseClicked;

    // Bound to the close button: raises OnCloseClicked while the popup takes presses.
    void CloseClicked();
    void SetLevel(int p_levelId) { LevelId = p_levelId; }

    // "Tutorial 2/5".
    static std::string TitleOf(int p_levelId);
    // The page's text, paragraphs apart by a blank line; empty past the fifth page.
    static std::string TextOf(int p_levelId);

protected:
    void OnOpen() override;

private:
    std::array<platform::SceneObject*, kPageCount> Pictures() const;
};

}  // namespace game
