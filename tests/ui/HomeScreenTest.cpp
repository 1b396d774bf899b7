// The home screen as the level scene lays it out: the icons and their locks, the row's snap to
// the player's level, taps on the icons, their pictures, and the counters beside it.
#include "ui/HomeScreen.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/AppController.h"
#include "app/DelayedCall.h"
#include "content/GameClasses.h"
#include "definitions/CSVStaticParser.h"
#include "definitions/DefinitionsExtension.h"
#include "level/LevelSceneBehaviour.h"
#include "persistence/LocalStoreExtension.h"
#include "platform/ClassRegistry.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/TextWithShadow.h"
#include "platform/ui/UiCanvasService.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiImage.h"
#include "progression/ModelsExtension.h"
#include "support/TempFolder.h"
#include "ui/CurrenciesPanel.h"
#include "ui/CurrencyElement.h"
#include "ui/HomeInterface.h"
#include "ui/LevelIcon.h"

namespace game {
namespace {

// Title colours: white for an unlocked level, grey for a locked one.
const platform::Color kWhite{1, 1, 1, 1};
const platform::Color kGrey{0.5f, 0.5f, 0.5f, 1};

// Puts the home screen on top of a small hand-built app: the definitions, the local store and the
// models run for real, while the level controller is an inactive holder. Tests change the models,
// then call Draw or Open to make the screen follow.
class HomeScreenTest : public ::testing::Test {
protected:
    // With this step frame counts turn into time: 60 frames are one second.
    static constexpr float kFrame = 1.0f / 60.0f;

    HomeScreenTest() {
        content::RegisterGameClasses(engine.Service<platform::ClassRegistry>());
        engine.GetInput().screenWidth = 1920;
        engine.GetInput().screenHeight = 1080;
        // The root is filled while it is still detached and handed to the scene in one piece. The
        // scene owns it from then on, and the pointers kept in the fixture refer to its children.
        auto root = engine.NewObject("App");
        root->AddComponent<AppController>();
        root->CreateChild("DelayedCall").AddComponent<DelayedCall>();
        definitions = &root->CreateChild("Definitions").AddComponent<DefinitionsExtension>();
        root->CreateChild("LocalStore").AddComponent<LocalStoreExtension>();
        models = &root->CreateChild("Models").AddComponent<ModelsExtension>();
        engine.GetScenes().ActiveScene().AddRoot(std::move(root));
        {
            // The capture ends with this block, so a test's own capture begins without any
            // start-up messages.
            platform::LogCapture quiet;  // start-up's own chatter
            Frames(10);
        }
        // The controller is only the holder of the currencies panel here: it never starts.
        platform::SceneObject& holder = engine.CreateObject("Controller");
        // Switched off before the component is added; in the other order the controller would sit
        // on an active object.
        holder.SetActive(false);
        controller = &holder.AddComponent<LevelSceneBehaviour>();
        platform::Canvas& canvas = platform::UiFactory::CreateCanvas(engine);
        home = &HomeInterface::Build(canvas.GetSceneObject(), *controller);
        Frames(2);
    }

    void Frames(int p_count) { engine.RunFrames(p_count, kFrame); }
    void Open() {
        home->Open();
        Frames(60);  // settled, pictures in and the scroll view back
    }
    // Ids start at 1 and the list at 0. An id without an icon makes at() throw instead of reading
    // past the end.
    LevelIcon& Icon(int p_id) { return *home->LevelIcons().at(static_cast<size_t>(p_id - 1)); }
    glm::vec2 CentreOf(const platform::Component& p_component) {
        return p_component.GetComponent<platform::RectTransform>()->GetScreenRect().Center();
    }
    // A full tap in screen pixels: the press and the release are each followed by a frame, so both
    // are processed in turn.
    void Tap(glm::vec2 p_at) {
        engine.GetInput().PointerMove(p_at);
        engine.GetInput().PointerDown(0);
        Frames(1);
        engine.GetInput().PointerUp(0);
        Frames(1);
    }
    float RowX() { return home->ScrollContent->anchoredPosition.x; }

    // Declared before the engine because the engine's options use its path. Members are destroyed
    // in reverse order, so the folder also outlasts the engine.
    testing_support::TempFolder data;
    platform::Engine engine{platform::EngineOptions{ZD_SOURCE_ASSETS, data.Path(), 1, true}};
    // This pointer and the three below own nothing; the objects belong to the engine's scene.
    DefinitionsExtension* definitions = nullptr;
    ModelsExtension* models = nullptr;
    LevelSceneBehaviour* controller = nullptr;
    HomeScreen* home = nullptr;
};

TEST_F(HomeScreenTest, ElevenIconsUnderTheScrollContent) {
    const auto& icons = home->LevelIcons();
    ASSERT_EQ(icons.size(), 11u);
    for (size_t i = 0; i < icons.size(); ++i) {
        EXPECT_EQ(icons[i]->GetSceneObject().GetParent(), &home->ScrollContent->GetSceneObject());
        EXPECT_EQ(icons[i]->GetSceneObject().GetName(), "Level" + std::to_string(i + 1));
    }
}

TEST_F(HomeScreenTest, LocksTitlesAndTheRowFollowCurrentLevel) {
    struct Case {
        int currentLevel;
        float x;
    };
    // Up to level 5 the row stays at 0, and each level after that moves it 250 to the left: level
    // 7 gives -250 * (7 - 5) = -500. At level 8 it reaches the end at -750, so level 20 stays
    // there too.
    for (const Case c :
         {Case{1, 0.0f}, Case{6, -250.0f}, Case{7, -500.0f}, Case{8, -750.0f}, Case{20, -750.0f}}) {
        SCOPED_TRACE("CurrentLevel " + std::to_string(c.currentLevel));
        models->Level.CurrentLevel = c.currentLevel;
        home->Draw();
        EXPECT_FLOAT_EQ(RowX(), c.x);
        for (int id = 1; id <= 11; ++id) {
            const LevelIcon& icon = Icon(id);
            // The current level itself is open. At level 1 ten icons are locked, at level 20 none.
            const bool locked = c.currentLevel < id;
            EXPECT_EQ(icon.Id, id);
            EXPECT_EQ(icon.IsLocked, locked) << id;
            EXPECT_EQ(icon.LockImage->IsActiveSelf(), locked) << id;
            EXPECT_EQ(icon.Button->interactable, !locked) << id;
            EXPECT_EQ(icon.Title->GetText(), "Level " + std::to_string(id));
            EXPECT_EQ(icon.Title->Text->color, locked ? kGrey : kWhite) << id;
            // The shadow is a label of its own, so it has to be given the same text as the title.
            EXPECT_EQ(icon.Title->Shadow->text, icon.Title->Text->text);
        }
    }
}

TEST_F(HomeScreenTest, SnapToKeepsTheLevelInViewWithinTheRow) {
    struct Case {
        int index;
        float x;
    };
    // Indices off both ends are accepted and held to the row: -3 stays at 0 instead of moving
    // right, and 11 stops at -750 where 250 a level would give -1500.
    for (const Case c :
         {Case{-3, 0.0f}, Case{5, 0.0f}, Case{6, -250.0f}, Case{8, -750.0f}, Case{11, -750.0f}}) {
        home->SnapTo(c.index);
        EXPECT_FLOAT_EQ(RowX(), c.x) << c.index;
        EXPECT_FLOAT_EQ(home->ScrollContent->anchoredPosition.y, 0.0f);
    }
}

TEST_F(HomeScreenTest, AnUnlockedIconRaisesItsIdOnceALockedOneNothing) {
    models->Level.CurrentLevel = 7;
    std::vector<int> clicked;
    auto connection = home->OnLevelClicked.Connect([&](int p_id) { clicked.push_back(p_id); });
    Open();
    // Level 7 is the current one, so 3 and 7 are open, 8 and 9 locked. Centres are looked up for
    // each tap, after the row has snapped.
    for (int id : {3, 7, 8, 9})
        Tap(CentreOf(Icon(id)));
    EXPECT_EQ(clicked, (std::vector<int>{3, 7}));

    clicked.clear();
    // Called directly, past the button, so an uninteractable button cannot be what stops icon 9:
    // the handler has to check the lock itself.
    Icon(9).OnClicked();
    Icon(2).OnClicked();
    EXPECT_EQ(clicked, std::vector<int>{2});
}

TEST_F(HomeScreenTest, TheScrollViewComesBackAFifthOfASecondAfterADraw) {
    platform::ScrollRect& view = *home->LevelsScrollView;
    EXPECT_FALSE(view.IsEnabled()) << "disabled until the home screen is drawn";
    home->Draw();
    // The delay is 0.2 s, or 12 frames. The checks fall at 0.1 s and 0.3 s, well to either side,
    // so rounding in the frame times doesn't matter.
    Frames(6);  // 0.1 s
    EXPECT_FALSE(view.IsEnabled());
    Frames(12);
    EXPECT_TRUE(view.IsEnabled());
}

TEST_F(HomeScreenTest, IconsOutsideTheViewAreNeitherDrawnNorTapped) {
    // A 32:9 window: the canvas is far wider than the view, so icons past its ends are on
    // the screen but outside the view.
    engine.GetInput().screenWidth = 3840;
    // Unlocks all eleven icons, so a tap without effect can't be put down to a lock.
    models->Level.CurrentLevel = 11;
    std::vector<int> clicked;
    auto connection = home->OnLevelClicked.Connect([&](int p_id) { clicked.push_back(p_id); });
    Open();
    // Opening at level 11 left the row at its far end. This brings icon 1 back into view and
    // pushes icon 11 out, and the frame lets the new positions settle.
    home->SnapTo(1);
    Frames(1);
    const platform::Rect view =
        home->LevelsScrollView->GetComponent<platform::RectTransform>()->GetScreenRect();
    const glm::vec2 last = CentreOf(Icon(11));
    // These two checks guard the setup: icon 11 must lie right of the view yet inside the window,
    // or the tap below would miss for another reason.
    ASSERT_GT(last.x, view.Max().x);
    ASSERT_LT(last.x, 3840.0f);

    platform::UiDrawList list;
    engine.Service<platform::UiCanvasService>().BuildDrawList(3840, 1080, list);
    auto drawn = [&](const std::string& p_text) {
        for (const auto& command : list.commands)
            if (command.text == p_text)
                return true;
        return false;
    };
    EXPECT_TRUE(drawn("Level 1"));
    EXPECT_FALSE(drawn("Level 11"));
    Tap(last);
    Tap(CentreOf(Icon(1)));
    EXPECT_EQ(clicked, std::vector<int>{1});
}

TEST_F(HomeScreenTest, EachIconShowsItsLevelPictureAndAMissingOneIsLoggedAndHarmless) {
    // Level 3's picture renamed to one that is not shipped.
    std::ifstream file(std::string(ZD_SOURCE_ASSETS) + "/Definitions/Level.csv");
    std::stringstream text;
    text << file.rdbuf();
    std::string sheet = text.str();
    // 10 is the length of "LevelIcon3". Only its first occurrence is replaced, and the sheet must
    // contain it, since replace throws when find comes back with npos.
    sheet.replace(sheet.find("LevelIcon3"), 10, "NoSuchIcon");
    // Loaded before the screen is opened, so that the pictures are requested by their new names.
    definitions->Level.Load(CSVStaticParser::ParseCSV(sheet));
    // Leaves level 3 unlocked for the tap at the end, with some locked icons as well.
    models->Level.CurrentLevel = 5;

    platform::LogCapture log;
    std::vector<int> clicked;
    auto connection = home->OnLevelClicked.Connect([&](int p_id) { clicked.push_back(p_id); });
    Open();
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "NoSuchIcon - load failed"));
    EXPECT_EQ(log.Count("load failed"), 1);
    for (int id = 1; id <= 11; ++id) {
        const platform::UiImage& image = *Icon(id).Image;
        // Every other icon, locked or not, needs both an enabled image and a sprite; icon 3 must
        // not have the two together.
        EXPECT_EQ(image.IsEnabled() && image.sprite, id != 3) << id;
    }
    Tap(CentreOf(Icon(3)));
    EXPECT_EQ(clicked, std::vector<int>{3}) << "the icon still works";
}

TEST_F(HomeScreenTest, TheCurrenciesPanelShowsCurrencyTwoAsCoinsAndOneAsSoft) {
    // The panel's Coins label shows the SOFT balance and its Soft label the HARD one. The two
    // different amounts would give a mix-up away.
    models->Currencies.SetAmount(Currency::SOFT, 7);
    models->Currencies.SetAmount(Currency::HARD, 120);
    platform::SceneObject& object = *controller->Currencies;
    object.SetActive(false);
    object.SetActive(true);  // as the controller shows it again on leaving a level
    Frames(1);
    const CurrenciesPanel& panel = *object.GetComponent<CurrenciesPanel>();
    EXPECT_EQ(panel.Coins->AmountText->text, "7");
    EXPECT_EQ(panel.Soft->AmountText->text, "120");
    // Adding 30 supplies takes 120 to 150 at once, without hiding and showing the panel again.
    models->Currencies.AddAmount(Currency::SUPPLY, 30);  // supplies are the same balance
    EXPECT_EQ(panel.Soft->AmountText->text, "150");
    EXPECT_EQ(panel.Coins->AmountText->text, "7");
}

}  // namespace
}  // namespace game
