/*
 * Drives a tutorial popup inside a headless UI engine and checks what a player would see and be
 * able to click. The fixture builds the popup under a canvas, counts its close signal and runs one
 * frame before a test body starts. One test walks a table of pages on a single popup, setting the
 * level before opening, because the page shown follows the level. The other taps the close
 * button's screen position while the popup is open, while it is leaving and after it has gone.
 */
#include "ui/TutorialPopup.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextWithShadow.h"
#include "platform/ui/UiFactory.h"
#include "ui/TutorialPopupLayout.h"
#include "ui/UiTestSupport.h"

namespace game {
namespace {

class TutorialPopupTest : public ::testing::Test {
protected:
    TutorialPopupTest() {
        auto& canvas = platform::UiFactory::CreateCanvas(ui.engine, "Canvas");
        popup = &TutorialPopupLayout::Build(canvas.GetSceneObject());
        closes = popup->OnCloseClicked.Connect([this] { ++closeClicks; });
        ui.Frames(1);
    }
    // Which of Image1..Image5 show, as "1" to "5" in order.
    std::string ShownPictures() const {
        std::string shown;
        // The order here sets the digits: the handle at index 0 is reported as "1". Each is read
        // through a pointer, so the popup's own handles are looked at and not copies.
        const platform::Handle<platform::SceneObject>* pictures[] = {
            &popup->Image1, &popup->Image2, &popup->Image3, &popup->Image4, &popup->Image5};
        for (int i = 0; i < 5; ++i) {
            if ((*pictures[i])->IsActiveSelf())
                shown += std::to_string(i + 1);
        }
        return shown;
    }

    testing::UiHarness ui;
    TutorialPopup* popup = nullptr;
    // Declared after the harness, so it is destroyed before the engine that holds the popup it
    // listens to.
    platform::ScopedConnection closes;
    int closeClicks = 0;
};

struct PageCase {
    int levelId;
    const char* title;
    const char* pictures;
    const char* text;
};

// The last two rows lie outside the five pages: their titles still follow the level number, but no
// picture shows and the text is empty.
const PageCase kPages[] = {
    {1, "Tutorial 1/5", "1",
     "Gasoline... Gasoline is everything... Gasoline is life. If you ever want to get out of "
     "this city, you need to find some...\n\nHint: To win this level you need to find gasoline "
     "and collect it by clicking on it."},
    {2, "Tutorial 2/5", "2",
     "If you want to survive the zombie attack, you need to find supplies. They are used to "
     "build defense towers, that will protect you.\n\nHint: To win this level you need to find "
     "supplies and gasoline."},
    {3, "Tutorial 3/5", "3",
     "Your defense against the zombie attacks are towers, that you can build from supplies. Run "
     "fast to build some towers, the zombies are coming.\n\nHint: To win this level, you need to "
     "find all the gasoline and protect yourself from zombie attacks."},
    {4, "Tutorial 4/5", "4",
     "Marta - builds defensive towers\n\nTomas - builds blockers\n\nDario - carries supplies"},
    {5, "Tutorial 5/5", "5",
     "Gain permanent improvement of towers and blockers by upgrading them in your "
     "inventory.\n\nHint: Go to inventory in the main menu to upgrade towers and blockers."},
    {6, "Tutorial 6/5", "", ""},
    {0, "Tutorial 0/5", "", ""},
};

TEST_F(TutorialPopupTest, EachOpenShowsThePageOfItsLevelAlone) {
    // Pages in an order that leaves a previous page's picture up if hiding were skipped.
    for (int index : {3, 0, 5, 1, 4, 2, 6}) {
        // The numbers are table indexes, not levels: index 3 is level 4. The run ends with index 2
        // and then 6, so level 3's picture must be gone when level 0 opens.
        const PageCase& page = kPages[index];
        SCOPED_TRACE(page.levelId);
        popup->SetLevel(page.levelId);
        popup->Open();
        EXPECT_EQ(popup->Title->GetText(), page.title);
        EXPECT_EQ(popup->Title->Shadow->text, page.title);
        EXPECT_EQ(popup->Text->GetText(), page.text);
        EXPECT_EQ(popup->Text->Shadow->text, page.text);
        EXPECT_EQ(ShownPictures(), page.pictures);
        ui.Frames(2);
    }
}

TEST_F(TutorialPopupTest, TheCloseButtonIsHeardOnlyWhileThePopupIsOpen) {
    popup->SetLevel(1);
    popup->Open();
    ui.Frames(60);
    const glm::vec2 close = testing::UiHarness::CentreOf(popup->CloseButton->GetSceneObject());
    ui.Tap(close);
    EXPECT_EQ(closeClicks, 1);
    // The listener merely counts, so the test closes the popup itself. Both later taps hit the
    // same point and must leave the count at 1.
    popup->Close();
    ui.Tap(close);  // the popup is on its way out
    ui.Frames(60);
    ui.Tap(close);
    EXPECT_EQ(closeClicks, 1);
}

}  // namespace
}  // namespace game
