/*
 * Drives the level scene between the home screen, a level and its tutorial, pause, win and fail
 * popups, with a new FlowGame for each scenario so that no state carries over. Input goes in as
 * taps and keys or as direct calls on the scene, such as OnLevelLoad, OnFail and OnPause. Results
 * are read back from the popups, the level's paused state, the music and the models. Some effects
 * come at once and others only when a popup has finished closing, so the places where Opens and
 * Closes stand between the checks are part of what is tested.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "level/FlowGame.h"
#include "level/LevelKeys.h"
#include "platform/ApplicationState.h"
#include "platform/Handle.h"
#include "platform/Log.h"
#include "progression/PlayerRecords.h"
#include "ui/FailPopup.h"
#include "ui/GameScreen.h"
#include "ui/PausePopup.h"
#include "ui/TutorialPopup.h"
#include "ui/WinPopup.h"

namespace flowtest {
namespace {

using game::LevelSceneBehaviour;

// A file that cannot be opened gives an empty string, not an error, so a search in the result
// simply finds nothing.
std::string ReadFile(const std::filesystem::path& p_path) {
    std::ifstream file(p_path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The level's tutorial put away, so that play goes on.
void CloseTutorial(FlowGame& p_game) {
    // Does nothing for a level that starts without a tutorial, so callers need not know whether
    // theirs has one.
    game::TutorialPopup* tutorial = p_game.Scene().TutorialPopup.Get();
    if (tutorial && tutorial->IsOpened()) {
        p_game.Opens(*tutorial);
        p_game.Scene().TutorialClose();
        p_game.Closes(*tutorial);
    }
}

// Wins through the currency, not through a call on the scene. The win test looks for the popup
// right after this without running a frame, so the win has to follow from the change of amount
// itself.
void Win(FlowGame& p_game) {
    p_game.Models().Currencies.AddAmount(game::Currency::GAS, 100000);
}

// Looks the button up by its object name under the level screen, so renaming that object breaks
// the pause test.
const platform::Button& PauseButton(FlowGame& p_game) {
    platform::SceneObject* object =
        p_game.Scene().LevelScreen->GetSceneObject().Find("PauseButton");
    return *object->GetComponent<platform::Button>();
}

TEST(LevelSceneFlowTest, TheGameOpensOnTheHomeScreenWithTheMenuMusic) {
    FlowGame game;
    EXPECT_TRUE(game.Home().IsOpened());
    EXPECT_EQ(game.Level(), nullptr) << "no level until one is chosen";
    EXPECT_FALSE(game.Scene().LevelScreen->GetSceneObject().IsActiveSelf());
    EXPECT_EQ(game.Music(), "Sounds/menu");
    EXPECT_TRUE(game.Scene().IsUIActive()) << "the home screen is open";
}

TEST(LevelSceneFlowTest, AChosenLevelComesAfterTheHomeScreenHasClosedWithItsTutorialUpToLevel5) {
    struct Case {
        int level;
        bool tutorial;
    };
    // One level on each side of the tutorial's limit: 3 opens with the tutorial and paused, 6
    // opens without it and runs at once.
    for (const Case c : {Case{3, true}, Case{6, false}}) {
        SCOPED_TRACE(c.level);
        FlowGame game;
        game.Scene().OnLevelLoad(c.level);
        ASSERT_NE(game.Level(), nullptr) << "the loader is ready: the level loads at once";
        EXPECT_EQ(game.Music(), "Sounds/menu") << "until the home screen has closed";
        // The level exists before this point, but its music and screen are checked only after the
        // home screen has closed.
        ASSERT_TRUE(game.Closes(game.Home()));
        EXPECT_EQ(game.Music(), "Sounds/ingame");
        EXPECT_TRUE(game.Scene().LevelScreen->GetSceneObject().IsActiveSelf());
        EXPECT_EQ(game.Scene().TutorialButton->IsActiveSelf(), c.tutorial);
        game::TutorialPopup& tutorial = *game.Scene().TutorialPopup;
        EXPECT_EQ(tutorial.IsOpened(), c.tutorial);
        EXPECT_EQ(game.Level()->IsPaused(), c.tutorial);
        if (c.tutorial) {
            EXPECT_EQ(tutorial.LevelId, c.level);
            game.TapButton(tutorial, *tutorial.CloseButton);
            EXPECT_FALSE(tutorial.IsOpened());
            EXPECT_FALSE(game.Level()->IsPaused()) << "closing the tutorial resumes the level";
        }
    }
}

TEST(LevelSceneFlowTest, ALoadAskedForBeforeTheLoaderIsReadyRunsOnceItStarts) {
    FlowGame game;
    game::LevelLoader* loader = game::LevelLoader::Instance(*game.engine);
    // Holds the load back: OnLevelLoad(7) must then wait, and the three frames below show that
    // passing time alone does not release it.
    loader->IsReady = false;
    game.Scene().OnLevelLoad(7);
    game.Frames(3);
    EXPECT_EQ(game.Level(), nullptr);

    // A loader that starts now raises its OnReady.
    platform::SceneObject& object = game.engine->CreateObject("LateLoader");
    auto& late = object.AddComponent<game::LevelLoader>();
    // The holder has to be set before the next frames run, because the loader starts in them and
    // the waiting load needs somewhere to put its level.
    late.LevelHolder = &object.CreateChild("LevelHolder");
    game.Frames(2);
    // The level is looked for in the new loader, the one whose start released the load, and not in
    // the first.
    ASSERT_NE(late.Level(), nullptr);
    EXPECT_EQ(late.Level()->GetDefinitionId(), 7);
    game.Frames(2);
    EXPECT_EQ(late.Level()->GetDefinitionId(), 7) << "the queued load ran once";
}

TEST(LevelSceneFlowTest, ClosingTheWinPopupRaisesCurrentLevelOnlyWhenLowerSavesItAndGoesHome) {
    struct Case {
        int currentLevel;
        int won;
        int expected;
    };
    // CurrentLevel becomes the won level plus one, but only if that is higher. Winning 4 at 2
    // gives 5; winning 1 at 5 would give 2, so 5 stays; winning 1 at 1 gives 2.
    for (const Case c : {Case{2, 4, 5}, Case{5, 1, 5}, Case{1, 1, 2}}) {
        SCOPED_TRACE(testing::Message() << c.currentLevel << " winning " << c.won);
        FlowGame game;
        game.Models().Level.CurrentLevel = c.currentLevel;
        game.StartLevel(c.won);
        // Levels 4 and 1 both open with a tutorial, which keeps the level paused, so it has to go
        // before the win.
        CloseTutorial(game);
        Win(game);
        game::WinPopup& popup = *game.Scene().WinPopup;
        EXPECT_TRUE(popup.IsOpened());
        EXPECT_TRUE(game.Level()->IsPaused());
        EXPECT_EQ(game.Scene().GetOutcome(), LevelSceneBehaviour::Outcome::Won);
        EXPECT_EQ(game.Models().Level.CurrentLevel, c.currentLevel) << "not before the close";

        game.TapButton(popup, *popup.CloseButton);
        // The tap alone raises the value; the popup need not have finished closing. The level and
        // the menu music are checked only after the home screen has opened.
        EXPECT_EQ(game.Models().Level.CurrentLevel, c.expected);
        ASSERT_TRUE(game.Closes(popup));
        ASSERT_TRUE(game.Opens(game.Home()));
        EXPECT_EQ(game.Level(), nullptr);
        EXPECT_EQ(game.Music(), "Sounds/menu");
        EXPECT_FALSE(game.Scene().LevelScreen->GetSceneObject().IsActiveSelf());
        // The save is looked for only where the value changed; winning 1 at 5 gives nothing new to
        // store.
        if (c.expected != c.currentLevel) {
            EXPECT_NE(ReadFile(game.data.Path() / "Level")
                          .find("\"CurrentLevel\":" + std::to_string(c.expected)),
                      std::string::npos);
        }
    }
}

TEST(LevelSceneFlowTest, ARestartAfterAFailureLoadsTheLevelAfreshWhileTheMusicPlaysOn) {
    FlowGame game;
    game.StartLevel(6);
    // A handle and not a raw pointer, because the restart destroys this level and the handle then
    // reads as null, where a pointer would dangle.
    platform::Handle<game::Level> first(game.Level());
    game.Scene().OnFail();
    game::FailPopup& popup = *game.Scene().FailPopup;
    EXPECT_TRUE(popup.IsOpened());
    EXPECT_TRUE(game.Level()->IsPaused());
    // Counted before the restart, so that an equal count afterwards proves the clip was not
    // started a second time.
    const int plays = game.MusicPlays("Sounds/ingame");

    game.TapButton(popup, *popup.RestartButton);
    ASSERT_TRUE(game.Closes(popup));
    EXPECT_EQ(first.Get(), nullptr) << "the failed level is gone";
    ASSERT_NE(game.Level(), nullptr);
    EXPECT_EQ(game.Level()->GetDefinitionId(), 6);
    EXPECT_FALSE(game.Level()->IsPaused());
    EXPECT_EQ(game.Scene().GetOutcome(), LevelSceneBehaviour::Outcome::Running);
    EXPECT_EQ(game.MusicPlays("Sounds/ingame"), plays) << "the music is not started again";
    EXPECT_EQ(game.Music(), "Sounds/ingame");
}

TEST(LevelSceneFlowTest, PauseContinueAndLeaveByButtonsKeysAndFocus) {
    FlowGame game;
    game.StartLevel(6);
    game::PausePopup& popup = *game.Scene().PausePopup;

    game.Tap(PauseButton(game).GetComponent<platform::RectTransform>()->GetScreenRect().Center());
    EXPECT_TRUE(popup.IsOpened());
    EXPECT_TRUE(game.Level()->IsPaused());
    game.TapButton(popup, *popup.ContinueButton);
    // The level resumes with the tap itself, before the popup has closed. The wait below comes
    // first so that Escape meets a closed popup.
    EXPECT_FALSE(game.Level()->IsPaused());
    ASSERT_TRUE(game.Closes(popup));

    game.Key(game::LevelKeys::Escape);
    EXPECT_TRUE(popup.IsOpened()) << "Escape pauses a level in play";
    EXPECT_TRUE(game.Level()->IsPaused());
    // Lets the popup finish opening before Back is pressed.
    game.Opens(popup);
    game.Key(game::LevelKeys::Back);
    EXPECT_FALSE(game.Level()->IsPaused()) << "and backs out of the pause popup";
    ASSERT_TRUE(game.Closes(popup));

    auto& application = game.engine->Service<platform::ApplicationState>();
    // Losing the focus pauses without any frame being run, since the popup is checked straight
    // after the call.
    application.SetFocused(false);
    EXPECT_TRUE(popup.IsOpened()) << "losing the focus pauses";
    EXPECT_TRUE(game.Level()->IsPaused());
    application.SetFocused(true);
    EXPECT_TRUE(game.Level()->IsPaused()) << "the focus back leaves it to the player";

    game.TapButton(popup, *popup.LeaveButton);
    ASSERT_TRUE(game.Closes(popup));
    ASSERT_TRUE(game.Opens(game.Home()));
    EXPECT_EQ(game.Level(), nullptr);
    EXPECT_EQ(game.Music(), "Sounds/menu");
}

// Nothing may pause a level over its win, its failure or its tutorial, so nothing can resume
// it from there either.
TEST(LevelSceneFlowTest, NoPauseOverAWonFailedOrTutorialLevelAndNoContinueOutOfThem) {
    enum class Over { Tutorial, Won, Failed };
    for (const Over over : {Over::Tutorial, Over::Won, Over::Failed}) {
        SCOPED_TRACE(static_cast<int>(over));
        FlowGame game;
        // Level 2 has a tutorial, so one level can be brought into all three states.
        game.StartLevel(2);
        if (over != Over::Tutorial)
            CloseTutorial(game);
        if (over == Over::Won)
            Win(game);
        if (over == Over::Failed)
            game.Scene().OnFail();
        game.Frames(60);
        ASSERT_TRUE(game.Level()->IsPaused());

        game.Key(game::LevelKeys::Escape);
        // Under the tutorial Escape has a meaning of its own: it closes the tutorial and the level
        // runs. The steps below expect a stopped level, so this case ends here, and the next test
        // covers the tutorial against focus and OnPause.
        if (over == Over::Tutorial) {
            EXPECT_FALSE(game.Scene().TutorialPopup->IsOpened()) << "Escape puts it away";
            EXPECT_FALSE(game.Level()->IsPaused());
            continue;
        }
        // Together with Escape above, this tries three ways to pause: the key, the lost focus and
        // a direct OnPause. OnContinue is then called directly, as no pause popup is there to
        // offer it.
        game.engine->Service<platform::ApplicationState>().SetFocused(false);
        game.Scene().OnPause();
        game.Frames(2);
        EXPECT_FALSE(game.Scene().PausePopup->IsOpened());
        game.Scene().OnContinue();
        game.Frames(2);
        EXPECT_TRUE(game.Level()->IsPaused()) << "the level stays stopped";
    }
}

TEST(LevelSceneFlowTest, NoPauseOverTheTutorialByFocusOrButton) {
    FlowGame game;
    game.StartLevel(2);
    // No key is pressed in this test, because Escape would close the tutorial whose hold on the
    // level is being checked.
    game.Opens(*game.Scene().TutorialPopup);
    game.engine->Service<platform::ApplicationState>().SetFocused(false);
    game.Scene().OnPause();
    game.Frames(2);
    EXPECT_FALSE(game.Scene().PausePopup->IsOpened());
    game.Scene().OnContinue();
    EXPECT_TRUE(game.Level()->IsPaused()) << "still under the tutorial";
}

TEST(LevelSceneFlowTest, GrantCoinsOnlyLogs) {
    FlowGame game;
    // Both balances are read beforehand and compared afterwards, so the test does not depend on
    // the starting amounts.
    const int coins = game.Models().Currencies.GetAmount(game::Currency::HARD);
    const int soft = game.Models().Currencies.GetAmount(game::Currency::SOFT);
    platform::LogCapture log;
    game.Scene().GrantCoins(250);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Info, "You received 250 Credits!"));
    EXPECT_EQ(game.Models().Currencies.GetAmount(game::Currency::HARD), coins);
    EXPECT_EQ(game.Models().Currencies.GetAmount(game::Currency::SOFT), soft);
}

TEST(LevelSceneFlowTest, AMissingClipIsSilence) {
    FlowGame game;
    platform::LogCapture quiet;  // the missing clips are logged
    game.Scene().PlayOneShotSound("no_such_sound");
    EXPECT_EQ(game.Music(), "Sounds/menu") << "a missing one-shot leaves the music alone";
    // Unlike a missing one-shot, missing music replaces what was playing: the player's clip
    // becomes null and the menu music is gone.
    game.Scene().PlayMusic("no_such_music");
    EXPECT_EQ(game.Scene().MusicPlayer->GetClip(), nullptr);
    EXPECT_EQ(game.Music(), "");
}

}  // namespace
}  // namespace flowtest
