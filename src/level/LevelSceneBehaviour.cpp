/*
 * Drives the level scene from one controller: screen events, keys, application events and the
 * level's own results end in methods here that load, pause or unload the level and open or close
 * popups. _levelId holds the level in question and _outcome whether it is still being played;
 * OnLevelLoad sets both before loading, and the pause, win and fail paths test _outcome before
 * they act. Start has to run first, as it finds the screens and connects the events. A win, a
 * failure and a closed pause popup all lead out through OnLevelExit. Screens are handles that may
 * be empty, so they are tested before use and the flow goes on without them.
 */
#include "level/LevelSceneBehaviour.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app/AppController.h"
#include "definitions/DefinitionsExtension.h"
#include "definitions/SheetCatalogue.h"
#include "level/Level.h"
#include "level/LevelKeys.h"
#include "level/LevelLaunch.h"
#include "level/LevelLoader.h"
#include "platform/ApplicationState.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/ScrollRect.h"
#include "progression/ModelsExtension.h"
#include "ui/BlockerMenu.h"
#include "ui/CharacterPanel.h"
#include "ui/ChestPopup.h"
#include "ui/FailPopup.h"
#include "ui/GameScreen.h"
#include "ui/HomeScreen.h"
#include "ui/IngameMessage.h"
#include "ui/IngameMessages.h"
#include "ui/InventoryScreen.h"
#include "ui/PausePopup.h"
#include "ui/Popup.h"
#include "ui/RemoveBlockerTowerConfirmPopup.h"
#include "ui/SettingsPopup.h"
#include "ui/ShopScreen.h"
#include "ui/TowerMenu.h"
#include "ui/TutorialPopup.h"
#include "ui/UpgradeScreen.h"
#include "ui/WinPopup.h"

namespace game {

// Joins the groups at construction, before Start has found any screen, which is why Instance also
// checks _started. The second group lets sounds be requested through the ILevelSoundPlayer
// interface.
LevelSceneBehaviour::LevelSceneBehaviour() {
    JoinGroup<LevelSceneBehaviour>(this);
    JoinGroup<ILevelSoundPlayer>(this);
}

LevelSceneBehaviour* LevelSceneBehaviour::Instance(platform::Engine& p_engine) {
    // ForEach visits the whole group, so the test on found keeps the first started controller and
    // ignores later ones.
    LevelSceneBehaviour* found = nullptr;
    p_engine.GetGroup<LevelSceneBehaviour>().ForEach([&](LevelSceneBehaviour& p_controller) {
        if (!found && p_controller._started)
            found = &p_controller;
    });
    return found;
}

void LevelSceneBehaviour::Start() {
    if (platform::SceneObject* reset = ResetButton.Get())
        reset->SetActive(false);
    if (platform::SceneObject* blocker = UIBlocker.Get())
        blocker->SetActive(false);
    // Set before any launch below, because code reached while a level loads may look this
    // controller up through Instance.
    _started = true;
    // Has to precede the connections below, which read the home screen and the tutorial popup; a
    // screen found later would get no handlers.
    FindScreens();
    SetScrollViewEnabled(false);
    if (game::HomeScreen* home = HomeScreen.Get()) {
        _onLevelClicked = home->OnLevelClicked.Connect([this](int p_id) { OnLevelLoad(p_id); });
    }
    if (game::ShopScreen* shop = ShopScreen.Get()) {
        // Created now, so that the store finds its creditor before the shop is first shown.
        shop->Create();
        _onChestOpened = shop->OnChestOpened.Connect([this](int p_id) { OnChestOpened(p_id); });
    }
    if (game::TutorialPopup* tutorial = TutorialPopup.Get())
        _onTutorialClosed = tutorial->OnCloseClicked.Connect([this] { TutorialClose(); });
    _ingameMessages = platform::Handle<IngameMessages>(
        GetSceneObject().GetComponentInChildren<IngameMessages>(true));
    // Connected before either launch below, so the first level is watched like the later ones.
    _onLevelLoaded =
        Level::OnLevelLoaded(GetEngine()).Connect([this](Level& p_level) { WatchLevel(p_level); });
    auto& application = GetEngine().Service<platform::ApplicationState>();
    _onFocus =
        application.OnFocus.Connect([this](bool p_focused) { OnApplicationFocus(p_focused); });
    _onApplicationPause =
        application.OnPause.Connect([this](bool p_paused) { OnApplicationPause(p_paused); });

    // Zero means that no level was named on the command line. Any other value skips the home
    // screen, even when the scene has one.
    if (LevelLaunch::Of(GetEngine()).commandLineLevel != 0) {
        PlayMenuMusic();
        LaunchCommandLineLevel();
        return;
    }
    // With a home screen no level is loaded yet; the next load comes from its OnLevelClicked
    // event.
    if (game::HomeScreen* home = HomeScreen.Get()) {
        home->Open();
        PlayMenuMusic();
        return;
    }
    // The menu music covers the wait and keeps playing if the launch fails; otherwise EnterLevel
    // replaces it.
    PlayMenuMusic();
    LaunchPlayerLevel();
}

void LevelSceneBehaviour::FindScreens() {
    platform::SceneObject& self = GetSceneObject();
    // Fills a field only when it is empty, so a screen set by the scene's composition wins over
    // one found by search. The type to look for is deduced from the field.
    auto find = [&self]<class T>(platform::Handle<T>& p_field) {
        if (!p_field)
            p_field = platform::Handle<T>(self.GetComponentInChildren<T>(true));
    };
    find(HomeScreen);
    find(LevelScreen);
    find(WinPopup);
    find(FailPopup);
    find(PausePopup);
    find(TutorialPopup);
    // Comes after the search for the home screen, since the view is borrowed from it.
    if (!LevelsScrollView) {
        if (game::HomeScreen* home = HomeScreen.Get())
            LevelsScrollView = home->LevelsScrollView;
    }
}

void LevelSceneBehaviour::Update() {
    // HideUIBlocker sets the counter to 2: the next Update makes it 1, the one after makes it 0
    // and enters the block. At 0 the first test fails, so the counter does not go negative. The
    // check for open screens is made once per request.
    if (_hideUIBlockerFrames > 0 && --_hideUIBlockerFrames == 0) {
        // A screen that is still open (another popup, the home screen) keeps it up.
        platform::SceneObject* blocker = UIBlocker.Get();
        if (blocker && !IsAnyScreenOpen())
            blocker->SetActive(false);
    }
    HandleKeys();
}

// One key press takes at most one branch, and closing goes through the same methods as the
// buttons, so leaving the pause popup or the tutorial also resumes the level. Win and fail popups
// have no branch: while one is up _outcome is no longer Running, so CanPause is false and the key
// does not pause over them.
void LevelSceneBehaviour::HandleKeys() {
    const platform::Input& input = GetEngine().GetInput();
    if (!input.GetKeyDown(LevelKeys::Escape) && !input.GetKeyDown(LevelKeys::Back))
        return;
    // The key backs out of whichever popup is open, the top-most first; over a level in play
    // it pauses.
    if (auto* settings = SettingsPopup::Of(GetEngine()); settings && settings->IsInteractable())
        settings->Close();  // over the home screen or the pause popup, whichever opened it
    else if (auto* popup = RemoveBlockerTowerConfirmPopup.Get(); popup && popup->IsInteractable())
        CancelRemoveBlockerTowerConfirmPopup();
    else if (auto* blockers = BlockerMenu.Get(); blockers && blockers->IsInteractable())
        CloseBlockerMenu();
    else if (auto* towers = TowerMenu.Get(); towers && towers->IsInteractable())
        CloseTowerMenu();
    else if (auto* pause = PausePopup.Get(); pause && pause->IsInteractable())
        OnContinue();
    else if (auto* tutorial = TutorialPopup.Get(); tutorial && tutorial->IsInteractable())
        TutorialClose();
    else if (auto* chest = ChestPopup.Get(); chest && chest->IsInteractable())
        OnCloseChest();
    else if (auto* shop = ShopScreen.Get(); shop && shop->IsInteractable())
        OnShopExit();
    else if (CanPause())
        OnPause();
}

// Losing focus pauses, but regaining it does not resume; the player continues from the pause
// popup.
void LevelSceneBehaviour::OnApplicationFocus(bool p_focused) {
    if (!p_focused && CanPause())
        OnPause();
}

void LevelSceneBehaviour::OnApplicationPause(bool p_paused) {
    // If focus loss and application pause arrive together, the second finds the level already
    // paused and CanPause turns it away, so the popup is opened once.
    if (p_paused && CanPause())
        OnPause();
}

// Levels ---------------------------------------------------------------------------------------

void LevelSceneBehaviour::LaunchPlayerLevel() {
    AppController* controller = app();
    auto* definitions = controller ? controller->GetExtension<DefinitionsExtension>() : nullptr;
    auto* models = controller ? controller->GetExtension<ModelsExtension>() : nullptr;
    // Both are needed here: the models give the player's current level and the definitions tell
    // whether it exists. A missing controller leaves both null and ends here as well.
    if (!definitions || !models) {
        LevelLaunch& launch = LevelLaunch::Of(GetEngine());
        launch.state = LevelLaunch::State::Failed;
        launch.failure = "the level scene started without the definitions and the models";
        platform::Log::Error("No level can be started: " + launch.failure);
        return;
    }
    // A current level of 0 or below is raised to 1.
    int id = std::max(1, models->Level.CurrentLevel);
    // OnCloseWin stores the next level without checking that it exists. If the sheet ends at 20
    // and level 20 is won, the stored 21 has no row and play starts again at 1.
    if (!definitions->Level.HasRow(id))
        id = 1;
    OnLevelLoad(id);
}

// Checks the requested level before loading, so that a wrong number is reported with its reason.
// The player's models are not needed, as the id comes from the command line.
void LevelSceneBehaviour::LaunchCommandLineLevel() {
    LevelLaunch& launch = LevelLaunch::Of(GetEngine());
    // Stays off for the life of this controller, so restarts and later levels do not pop the
    // tutorial up either. The tutorial button still appears for the early levels.
    _autoTutorial = false;
    AppController* controller = app();
    auto* definitions = controller ? controller->GetExtension<DefinitionsExtension>() : nullptr;
    const int id = launch.commandLineLevel;
    const std::string name = std::to_string(id);
    if (!definitions) {
        launch.failure = "the level scene started without the definitions";
    } else if (!definitions->Level.HasRow(id)) {
        launch.failure = "the Level sheet has no row " + name;
    } else {
        // The row names a template under the levels folder. An empty name is refused before the
        // lookup, as it would leave just the folder path.
        const std::string model = definitions->Level.GetValue(id, Columns::Model);
        if (model.empty() ||
            !GetEngine().GetResources().HasPrefab(LevelLoader::kLevelsFolder + model)) {
            launch.failure = "there is no level template \"" +
                             std::string(LevelLoader::kLevelsFolder) + model + "\"";
        }
    }
    // The failure text doubles as the flag: empty means that all the checks passed.
    if (!launch.failure.empty()) {
        launch.state = LevelLaunch::State::Failed;
        platform::Log::Error("Level " + name + " cannot be started: " + launch.failure);
        return;
    }
    platform::Log::Info("Level " + name + " started from the command line");
    // The launch state is still undecided here; LoadLevelNow settles it once the loader has tried.
    OnLevelLoad(id);
}

void LevelSceneBehaviour::OnLevelLoad(int p_id) {
    if (_ingameMessages) {
        for (IngameMessage* message :
             _ingameMessages->GetSceneObject().GetComponentsInChildren<IngameMessage>()) {
            message->GetSceneObject().SetActive(false);
            break;
        }
    }
    // Hidden while a level is played; OnLevelExit shows them again.
    if (platform::SceneObject* currencies = Currencies.Get())
        currencies->SetActive(false);
    // Both are set before the load, because LoadLevelNow reads _levelId and a leftover Won or Lost
    // would block pausing and swallow the new level's result.
    _levelId = p_id;
    _outcome = Outcome::Running;
    LoadCurrentLevel();
    SetScrollViewEnabled(false);
    game::HomeScreen* home = HomeScreen.Get();
    if (home && home->IsOpened()) {
        // The callback may run after this controller is gone, so it captures a handle, which then
        // yields null, and not a bare pointer.
        platform::Handle<LevelSceneBehaviour> self(this);
        home->Close([self] {
            if (LevelSceneBehaviour* controller = self.Get())
                controller->EnterLevel();
        });
    } else {
        // Nothing to close first (a start from the command line, a scene without a home).
        EnterLevel();
    }
}

void LevelSceneBehaviour::EnterLevel() {
    PlayIngameMusic();
    // If the loader was not ready, the level arrives after this call, and WatchLevel draws the
    // screen again for it.
    if (game::GameScreen* screen = LevelScreen.Get())
        screen->Draw();
    // Deactivated once its closing is done; OnLevelExit has to activate it again before opening
    // it.
    if (game::HomeScreen* home = HomeScreen.Get())
        home->GetSceneObject().SetActive(false);
    SetScrollViewEnabled(true);
    ShowLevelTutorial();
}

void LevelSceneBehaviour::ShowLevelTutorial() {
    platform::SceneObject* button = TutorialButton.Get();
    // Hidden first, so that a button left from an earlier level does not stay. Level 5 shows it
    // again below, while level 6 returns with it hidden.
    if (button)
        button->SetActive(false);
    if (_levelId > kLastTutorialLevel)
        return;
    if (button)
        button->SetActive(true);
    if (_autoTutorial)
        TutorialOpen();
}

// The loader may start later than this controller, in which case the load waits for its ready
// event. LoadLevelNow reads _levelId at that moment, so the level requested last is the one
// loaded.
void LevelSceneBehaviour::LoadCurrentLevel() {
    LevelLoader* loader = LevelLoader::Instance(GetEngine());
    if (loader && loader->IsReady) {
        LoadLevelNow();
        return;
    }
    // Each queued load runs once, as soon as the loader starts.
    _onReady = LevelLoader::OnReady(GetEngine()).Connect([this] {
        _onReady.Disconnect();
        LoadLevelNow();
    });
}

void LevelSceneBehaviour::LoadLevelNow() {
    LevelLoader* loader = LevelLoader::Instance(GetEngine());
    if (!loader)
        return;
    loader->Load(_levelId);
    LevelLaunch& launch = LevelLaunch::Of(GetEngine());
    // Only a launch still waiting for its result is settled here. Later levels and restarts pass
    // through too, but leave the result of the first load as it was.
    if (launch.state != LevelLaunch::State::Waiting)
        return;
    // A loader without a level after Load means that the load failed.
    if (loader->Level()) {
        launch.state = LevelLaunch::State::Started;
    } else {
        launch.state = LevelLaunch::State::Failed;
        launch.failure = "level " + std::to_string(_levelId) + " could not be loaded";
    }
}

// Shared way out of a level. It records no progress and leaves _outcome alone, so callers do their
// own bookkeeping first; the next load resets the outcome.
void LevelSceneBehaviour::OnLevelExit() {
    if (IngameMessages* host = _ingameMessages.Get()) {
        host->RemoveAll();
        host->GetSceneObject().SetActive(false);
    }
    if (platform::SceneObject* currencies = Currencies.Get())
        currencies->SetActive(true);
    game::HomeScreen* home = HomeScreen.Get();
    // EnterLevel switched this object off, so it is switched on before Open is called on it below.
    if (home)
        home->GetSceneObject().SetActive(true);
    if (game::GameScreen* screen = LevelScreen.Get())
        screen->GetSceneObject().SetActive(false);
    SetScrollViewEnabled(false);
    // Unloading leads to DropLevelInterface through the subscription made in WatchLevel, so the
    // build menus need no closing here.
    if (LevelLoader* loader = LevelLoader::Instance(GetEngine()))
        loader->UnloadLevel();
    if (!home) {
        PlayMenuMusic();
        return;
    }
    platform::Handle<LevelSceneBehaviour> self(this);
    // The music changes when the home screen has finished opening; without a home screen it
    // changes at once, above.
    home->Open([self] {
        if (LevelSceneBehaviour* controller = self.Get())
            controller->PlayMenuMusic();
    });
}

void LevelSceneBehaviour::OnRestartLevel() {
    if (game::PausePopup* pause = PausePopup.Get())
        pause->Close();
    if (game::FailPopup* fail = FailPopup.Get())
        fail->Close();
    // The old level goes before the new one is loaded, so its unload handler clears the old
    // level's menus and callbacks and not those of the new one.
    if (LevelLoader* loader = LevelLoader::Instance(GetEngine()))
        loader->UnloadLevel();
    // Without this reset a restart after a failure would stay Lost: the level could not be paused,
    // and its win or failure would open no popup.
    _outcome = Outcome::Running;
    LoadCurrentLevel();
    if (game::GameScreen* screen = LevelScreen.Get())
        screen->Draw();
    ShowLevelTutorial();
}

// Null both when there is no loader and when it holds no level, so callers have one test to make.
Level* LevelSceneBehaviour::LoadedLevel() const {
    LevelLoader* loader = LevelLoader::Instance(GetEngine());
    return loader ? loader->Level() : nullptr;
}

void LevelSceneBehaviour::WatchLevel(Level& p_level) {
    // The event belongs to the level, so each new level needs its own subscription.
    p_level.OnLevelUnloaded.Add(*this, [this] { DropLevelInterface(); });
    // The counters follow the new level's goal.
    if (game::GameScreen* screen = LevelScreen.Get())
        screen->Draw();
}

void LevelSceneBehaviour::DropLevelInterface() {
    // Nothing chosen for a level that is gone may act on the next one.
    _towerSelectedCallback = nullptr;
    _blockerSelectedCallback = nullptr;
    if (game::TowerMenu* menu = TowerMenu.Get())
        menu->Close();
    if (game::BlockerMenu* menu = BlockerMenu.Get())
        menu->Close();
    if (auto* popup = RemoveBlockerTowerConfirmPopup.Get()) {
        // The popup shares ownership of this data and would keep it alive past the level. Once
        // released, a late confirm finds nothing to remove from the next level.
        popup->TowerData.reset();
        popup->BlockerData.reset();
        popup->Close();
    }
}

void LevelSceneBehaviour::OnWin() {
    Level* level = LoadedLevel();
    // The level is stopped before the outcome is tested, so a repeated or late report still leaves
    // it paused.
    if (level && !level->IsPaused())
        level->Pause(true);
    // The first result counts. If the level is won and a character dies right after, OnFail finds
    // Won and opens no second popup.
    if (_outcome != Outcome::Running)
        return;
    _outcome = Outcome::Won;
    platform::Log::Info("Level " + std::to_string(_levelId) + " won");
    if (game::WinPopup* popup = WinPopup.Get())
        popup->Open();
}

void LevelSceneBehaviour::OnCloseWin() {
    AppController* controller = app();
    if (auto* models = controller ? controller->GetExtension<ModelsExtension>() : nullptr) {
        // Replaying an older level never lowers it.
        if (models->Level.CurrentLevel < _levelId + 1) {
            models->Level.CurrentLevel = _levelId + 1;
            models->Level.Save();
        }
    }
    // Comes after the progress is stored, so the home screen opens with the new level already
    // recorded. Missing models skip the recording but not the exit.
    OnLevelExit();
    if (game::WinPopup* popup = WinPopup.Get())
        popup->Close();
}

void LevelSceneBehaviour::OnFail() {
    Level* level = LoadedLevel();
    if (level && !level->IsPaused())
        level->Pause(true);
    // Mirrors OnWin: a level already won cannot turn into a lost one.
    if (_outcome != Outcome::Running)
        return;
    _outcome = Outcome::Lost;
    platform::Log::Info("Level " + std::to_string(_levelId) + " lost");
    if (game::FailPopup* popup = FailPopup.Get())
        popup->Open();
}

void LevelSceneBehaviour::OnCloseFail() {
    // Nothing is recorded for a failure, so the player's current level stays as it was.
    OnLevelExit();
    if (game::FailPopup* popup = FailPopup.Get())
        popup->Close();
}

// Pause ----------------------------------------------------------------------------------------

bool LevelSceneBehaviour::IsAnyScreenOpen() const {
    bool open = false;
    GetEngine().GetGroup<Screen>().ForEach(
        [&open](const Screen& p_screen) { open = open || p_screen.IsOpened(); });
    return open;
}

bool LevelSceneBehaviour::CanPause() const {
    const Level* level = LoadedLevel();
    // An already paused level is refused, so the pause popup cannot take over a pause that the
    // tutorial or a result set.
    return level && !level->IsPaused() && _outcome == Outcome::Running && !IsAnyScreenOpen();
}

void LevelSceneBehaviour::SetPaused(bool p_paused) {
    if (Level* level = LoadedLevel())
        level->Pause(p_paused);
}

void LevelSceneBehaviour::OnPause() {
    // Over a won or failed level, a tutorial or a menu, a pause would only stack popups and let
    // continue resume what must stay stopped.
    if (LoadedLevel() && !CanPause())
        return;
    SetPaused(true);
    if (game::PausePopup* popup = PausePopup.Get())
        popup->Open();
}

void LevelSceneBehaviour::OnContinue() {
    // Only the pause popup's own pause is lifted: a tutorial, a win or a failure keeps theirs.
    game::PausePopup* popup = PausePopup.Get();
    Level* level = LoadedLevel();
    // A scene without a pause popup may resume too, since OnPause stops the level even when there
    // is no popup to open.
    if (level && _outcome == Outcome::Running && (!popup || popup->IsOpened()))
        level->Pause(false);
    if (popup)
        popup->Close();
}

void LevelSceneBehaviour::OnClosePause() {
    // The level is unloaded while still paused, so play does not resume on the way out.
    OnLevelExit();
    if (game::PausePopup* popup = PausePopup.Get())
        popup->Close();
}

// Tutorial, offer, debug -----------------------------------------------------------------------

void LevelSceneBehaviour::TutorialOpen() {
    // Paused before the popup opens, so the level stands still while the player reads. With no
    // level loaded this does nothing.
    SetPaused(true);
    if (game::TutorialPopup* popup = TutorialPopup.Get()) {
        popup->SetLevel(_levelId);
        popup->Open();
    }
}

// Reached both from the popup's own close event and from the back key, so the resume rule is kept
// in one place.
void LevelSceneBehaviour::TutorialClose() {
    if (game::TutorialPopup* popup = TutorialPopup.Get())
        popup->Close();
    // A level won or lost meanwhile stays stopped.
    if (_outcome == Outcome::Running)
        SetPaused(false);
}

void LevelSceneBehaviour::OnSpecialOfferOpen() {
    if (game::Popup* popup = OfferPopup.Get())
        popup->Open();
}

void LevelSceneBehaviour::OnSpecialOfferClose() {
    if (game::Popup* popup = OfferPopup.Get())
        popup->Close();
}

// Inventory and upgrades -----------------------------------------------------------------------

void LevelSceneBehaviour::OnInventoryOpen() {
    game::InventoryScreen* inventory = InventoryScreen.Get();
    if (!inventory)
        return;
    // The callback gets its own copy of the handle, so it does not depend on this controller still
    // existing when the opening ends.
    platform::Handle<game::HomeScreen> home = HomeScreen;
    inventory->Open([home] {
        if (game::HomeScreen* screen = home.Get())
            screen->GetSceneObject().SetActive(false);
    });
}

void LevelSceneBehaviour::OnInventoryClose() {
    // Shown before the inventory starts to close, so that the home screen is already behind it.
    if (game::HomeScreen* home = HomeScreen.Get())
        home->GetSceneObject().SetActive(true);
    if (game::InventoryScreen* inventory = InventoryScreen.Get())
        inventory->Close();
}

void LevelSceneBehaviour::OnUpgradeOpen(int p_id, const Card& p_card) {
    game::UpgradeScreen* upgrade = UpgradeScreen.Get();
    if (!upgrade)
        return;
    // The card is set before opening, so the screen comes up with its content in place.
    upgrade->Set(p_id, p_card);
    platform::Handle<game::InventoryScreen> inventory = InventoryScreen;
    upgrade->Open([inventory] {
        if (game::InventoryScreen* screen = inventory.Get())
            screen->GetSceneObject().SetActive(false);
    });
}

void LevelSceneBehaviour::OnUpgradeClose() {
    // Reverses the hiding done when the upgrade screen finished opening; without it the player
    // would come back to an inactive inventory.
    if (game::InventoryScreen* inventory = InventoryScreen.Get())
        inventory->GetSceneObject().SetActive(true);
    if (game::UpgradeScreen* upgrade = UpgradeScreen.Get())
        upgrade->Close();
}

void LevelSceneBehaviour::ConfirmUpgrade() {
    game::UpgradeScreen* upgrade = UpgradeScreen.Get();
    // A second tap on a closing screen is no second upgrade.
    if (!upgrade || !upgrade->IsInteractable())
        return;
    game::InventoryScreen* inventory = InventoryScreen.Get();
    if (inventory)
        inventory->GetSceneObject().SetActive(true);
    upgrade->ConfirmUpgrade();
    // Has to follow the upgrade, or the inventory would be drawn with the old values.
    if (inventory)
        inventory->OnOpen();
}

void LevelSceneBehaviour::GrantCoins(int p_coins) {
    platform::Log::Info("You received " + std::to_string(p_coins) + " Credits!");
}

// Shop and chests ------------------------------------------------------------------------------

void LevelSceneBehaviour::OnShopOpen() {
    game::ShopScreen* shop = ShopScreen.Get();
    if (!shop)
        return;
    platform::Handle<game::HomeScreen> home = HomeScreen;
    shop->Open([home] {
        if (game::HomeScreen* screen = home.Get())
            screen->GetSceneObject().SetActive(false);
    });
}

void LevelSceneBehaviour::OnShopExit() {
    // The back key ends here too, so the home screen returns whichever way the shop is left.
    if (game::HomeScreen* home = HomeScreen.Get())
        home->GetSceneObject().SetActive(true);
    if (game::ShopScreen* shop = ShopScreen.Get())
        shop->Close();
}

void LevelSceneBehaviour::OnChestOpened(int p_id) {
    game::ChestPopup* popup = ChestPopup.Get();
    if (!popup)
        return;
    popup->Open();
    popup->SetChest(p_id);
}

void LevelSceneBehaviour::OnCloseChest() {
    if (game::ChestPopup* popup = ChestPopup.Get())
        popup->Close();
}

void LevelSceneBehaviour::SetScrollViewEnabled(bool p_enabled) {
    if (platform::ScrollRect* view = LevelsScrollView.Get())
        view->SetEnabled(p_enabled);
}

// Build menus and removal ------------------------------------------------------------------------

void LevelSceneBehaviour::OpenTowerMenu(SelectedCallback p_callback) {
    // A new request replaces one still waiting, which is then dropped without being called.
    // Closing the menu without a choice leaves the callback stored until the next request or the
    // level's unload.
    _towerSelectedCallback = std::move(p_callback);
    if (game::TowerMenu* menu = TowerMenu.Get())
        menu->Open();
}

void LevelSceneBehaviour::TowerSelected(int p_id) {
    // Used once: a second tap on a menu on its way out finds nothing to call.
    SelectedCallback callback = std::exchange(_towerSelectedCallback, nullptr);
    // Calling an empty std::function throws std::bad_function_call, so the test is needed whenever
    // no build is waiting.
    if (callback)
        callback(p_id);
    CloseTowerMenu();
}

void LevelSceneBehaviour::CloseTowerMenu() {
    if (game::TowerMenu* menu = TowerMenu.Get())
        menu->Close();
}

void LevelSceneBehaviour::OpenBlockerMenu(SelectedCallback p_callback) {
    // Kept apart from the tower callback, so a choice in one menu cannot complete a build
    // requested from the other.
    _blockerSelectedCallback = std::move(p_callback);
    if (game::BlockerMenu* menu = BlockerMenu.Get())
        menu->Open();
}

void LevelSceneBehaviour::BlockerSelected(int p_id) {
    // Taken out of the field before the call, as in TowerSelected, so one request leads to at most
    // one build.
    SelectedCallback callback = std::exchange(_blockerSelectedCallback, nullptr);
    if (callback)
        callback(p_id);
    CloseBlockerMenu();
}

void LevelSceneBehaviour::CloseBlockerMenu() {
    if (game::BlockerMenu* menu = BlockerMenu.Get())
        menu->Close();
}

void LevelSceneBehaviour::ShowRemoveBlockerTowerConfirmPopup(
    std::shared_ptr<BlockerData> p_blockerData, std::shared_ptr<TowerData> p_towerData) {
    auto* popup = RemoveBlockerTowerConfirmPopup.Get();
    if (!popup)
        return;
    // The popup takes over the shared pointers, which keeps the data alive while the player
    // decides.
    popup->SetData(std::move(p_blockerData), std::move(p_towerData));
    popup->Open();
}

void LevelSceneBehaviour::ConfirmRemoveBlockerTowerConfirmPopup() {
    auto* popup = RemoveBlockerTowerConfirmPopup.Get();
    if (!popup)
        return;
    // A null pointer means that this kind was not chosen, so it is tested before being
    // dereferenced. With no level loaded the removal is skipped, but the popup is still emptied
    // and closed.
    if (popup->TowerData) {
        if (Level* level = LoadedLevel())
            level->RemoveTower(*popup->TowerData);
    }
    if (popup->BlockerData) {
        if (Level* level = LoadedLevel())
            level->RemoveBlocker(*popup->BlockerData);
    }
    // Released after the removal, which works on references to this data. A second confirm while
    // the popup closes then finds both empty.
    popup->TowerData.reset();
    popup->BlockerData.reset();
    popup->Close();
}

void LevelSceneBehaviour::CancelRemoveBlockerTowerConfirmPopup() {
    if (auto* popup = RemoveBlockerTowerConfirmPopup.Get())
        popup->Close();
}

// Feedback -------------------------------------------------------------------------------------

void LevelSceneBehaviour::ShakeCharacterPortrait(int p_id) {
    game::GameScreen* screen = LevelScreen.Get();
    if (!screen)
        return;
    for (CharacterPanel* panel :
         screen->GetSceneObject().GetComponentsInChildren<CharacterPanel>(true)) {
        if (panel->DefId == p_id)
            panel->Shake();
    }
}

void LevelSceneBehaviour::ShowIngameMessage(const std::string& p_message, float p_duration) {
    IngameMessages* host = _ingameMessages.Get();
    if (!host)
        return;
    host->SetText(p_message, p_duration);
    // Recorded after the host has taken the text, so a message requested without a host is not
    // listed.
    _shownMessages.push_back(p_message);
}

// Sound ----------------------------------------------------------------------------------------

void LevelSceneBehaviour::PlayMusic(std::string_view p_musicFile) {
    platform::AudioSource* player = MusicPlayer.Get();
    if (!player)
        return;
    auto clip = platform::AudioClip::Load(GetEngine(), kSoundsFolder + std::string(p_musicFile));
    // The old clip is stopped before the new one is set. Asking for the music already playing
    // starts it again from the beginning, as there is no test for the same file.
    player->Stop();
    player->SetLoop(true);
    // A clip that failed to load is set as well, which ends the previous music instead of letting
    // it run on.
    player->SetClip(std::move(clip));
    player->Play();
}

void LevelSceneBehaviour::PlayOneShotSound(std::string_view p_sound) {
    platform::AudioSource* player = SoundPlayer ? SoundPlayer.Get() : MusicPlayer.Get();
    if (!player)
        return;
    auto clip = platform::AudioClip::Load(GetEngine(), kSoundsFolder + std::string(p_sound));
    if (!clip)
        return;
    player->PlayOneShot(clip);
    // Counted after the clip is found and played, so missing sounds do not appear. A new name
    // starts at 0, so its first play gives 1.
    ++_playedSounds[std::string(p_sound)];
}

// Input blocker --------------------------------------------------------------------------------

void LevelSceneBehaviour::ShowUIBlocker() {
    // A hide requested just before would otherwise run out and take the blocker down again while
    // it is needed.
    _hideUIBlockerFrames = 0;
    if (platform::SceneObject* blocker = UIBlocker.Get())
        blocker->SetActive(true);
}

void LevelSceneBehaviour::HideUIBlocker() {
    // Each call starts the count afresh: a second request one frame after the first puts the
    // counter back from 1 to 2 and delays the hide by a frame.
    _hideUIBlockerFrames = 2;
}

bool LevelSceneBehaviour::IsUIActive() const {
    const platform::SceneObject* blocker = UIBlocker.Get();
    // Stays true while a hide is pending, since the blocker is switched off only when the counter
    // runs out.
    return blocker && blocker->IsActiveSelf();
}

}  // namespace game
