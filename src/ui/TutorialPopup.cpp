/*
 * Shows one tutorial page, the one for the level in LevelId. OnOpen does the work: it hides every
 * picture, writes the title, shows the picture that belongs to the level and writes the text. The
 * level must therefore be set before the popup opens; a later SetLevel changes nothing until the
 * next open. CloseClicked only raises the event, so the closing itself is left to whoever listens.
 */
#include "ui/TutorialPopup.h"

#include "platform/SceneObject.h"
#include "platform/ui/TextWithShadow.h"

namespace game {
namespace {

constexpr const char* kBreak = "\n\n";

}  // namespace

void TutorialPopup::CloseClicked() {
    if (IsInteractable())
        OnCloseClicked.Raise();
}

std::string TutorialPopup::TitleOf(int p_levelId) {
    return "Tutorial " + std::to_string(p_levelId) + "/" + std::to_string(kPageCount);
}

std::string TutorialPopup::TextOf(int p_levelId) {
    switch (p_levelId) {
        case 1:
            // The std::string makes the + signs join text; two plain literals cannot be added.
            return std::string(
                       "Gasoline... Gasoline is everything... Gasoline is life. If you "
                       "ever want to get out of this city, you need to find some...") +
                   kBreak +
                   "Hint: To win this level you need to find gasoline and collect it by clicking "
                   "on it.";
        case 2:
            return std::string(
                       "If you want to survive the zombie attack, you need to find "
                       "supplies. They are used to build defense towers, that will "
                       "protect you.") +
                   kBreak + "Hint: To win this level you need to find supplies and gasoline.";
        case 3:
            return std::string(
                       "Your defense against the zombie attacks are towers, that you can "
                       "build from supplies. Run fast to build some towers, the zombies "
                       "are coming.") +
                   kBreak +
                   "Hint: To win this level, you need to find all the gasoline and protect "
                   "yourself from zombie attacks.";
        case 4:
            return std::string("Marta - builds defensive towers") + kBreak +
                   "Tomas - builds blockers" + kBreak + "Dario - carries supplies";
        case 5:
            return std::string(
                       "Gain permanent improvement of towers and blockers by upgrading "
                       "them in your inventory.") +
                   kBreak +
                   "Hint: Go to inventory in the main menu to upgrade towers and blockers.";
        default:
            // Level 0, the default, and levels past the last page have no text.
            return {};
    }
}

std::array<platform::SceneObject*, TutorialPopup::kPageCount> TutorialPopup::Pictures() const {
    // The order is the page order: OnOpen takes slot LevelId - 1.
    return {Image1.Get(), Image2.Get(), Image3.Get(), Image4.Get(), Image5.Get()};
}

void TutorialPopup::OnOpen() {
    const auto pictures = Pictures();
    // The popup can be opened again, so the page of the previous open may still be active.
    for (platform::SceneObject* picture : pictures) {
        if (picture)
            picture->SetActive(false);
    }
    if (platform::TextWithShadow* title = Title.Get())
        title->SetText(TitleOf(LevelId));
    // Keeps the index inside the array: level 5 takes slot 4, while 0 or 6 shows no picture.
    if (LevelId >= 1 && LevelId <= kPageCount) {
        if (platform::SceneObject* picture = pictures[static_cast<size_t>(LevelId - 1)])
            picture->SetActive(true);
    }
    if (platform::TextWithShadow* text = Text.Get())
        text->SetText(TextOf(LevelId));
}

}  // namespace game
