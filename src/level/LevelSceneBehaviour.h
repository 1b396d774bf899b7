#pragma once
// The controller of the level scene: it moves the player between the home screen and a running
// level, opens the win, fail, pause and tutorial popups and pauses and resumes the level for
// them, records a won level, opens and closes the build menus and the removal popup for the
// player's commands, shakes portraits and floats messages, plays the music and every one-shot
// sound, and keeps the input blocker up while screens move or stay open.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/InjectableBehaviour.h"
#include "level/LevelFwd.h"
#include "level/LevelSounds.h"
#include "platform/Event.h"
#include "platform/Handle.h"
#include "progression/LevelWinTargets.h"
#include "ui/UiFwd.h"

namespace platform {
class AudioSource;
class SceneObject;
class ScrollRect;
}  // namespace platform

namespace game {

class AppController;
class ChestPopup;
class FailPopup;
class HomeScreen;
class InventoryScreen;
class PausePopup;
class Popup;
class Screen;
class ShopScreen;
class TutorialPopup;
class UpgradeScreen;
class WinPopup;
struct TowerData;
struct BlockerData;
struct Card;

class LevelSceneBehaviour : public InjectableBehaviour<AppController>,
                            public ILevelSoundPlayer,
                            public ILevelWinListener {
public:
    using SelectedCallback = std::function<void(int)>;
    enum class Outcome { Running, Won, Lost };

    static constexpr const char* SOUND_ZOMBIE_ATTACK = LevelSounds::SOUND_ZOMBIE_ATTACK;
    static constexpr const char* SOUND_TOWER_ATTACK = LevelSounds::SOUND_TOWER_ATTACK;
    static constexpr const char* SOUND_ZOMBIE_DAMAGED = LevelSounds::SOUND_ZOMBIE_DAMAGED;
    static constexpr const char* SOUND_TOWER_DAMAGED = LevelSounds::SOUND_TOWER_DAMAGED;
    static constexpr const char* SOUND_BLOCKER_DAMAGED = LevelSounds::SOUND_BLOCKER_DAMAGED;
    static constexpr const char* SOUND_PLAYER_DAMAGED = LevelSounds::SOUND_PLAYER_DAMAGED;
    static constexpr const char* SOUND_BUILD_TOWER = LevelSounds::SOUND_BUILD_TOWER;
    static constexpr const char* SOUND_BUILD_BLOCKER = LevelSounds::SOUND_BUILD_BLOCKER;
    static constexpr const char* SOUND_TAKE_SUPPLY = LevelSounds::SOUND_TAKE_SUPPLY;
    static constexpr const char* SOUND_TAKE_GAS = LevelSounds::SOUND_TAKE_GAS;
    static constexpr const char* SOUND_ZOMBIE_KILLED = LevelSounds::SOUND_ZOMBIE_KILLED;
    static constexpr const char* SOUND_TOWER_KILLED = LevelSounds::SOUND_TOWER_KILLED;
    static constexpr const char* SOUND_BLOCKER_KILLED = LevelSounds::SOUND_BLOCKER_KILLED;
    static constexpr const char* SOUND_PLAYER_KILLED = LevelSounds::SOUND_PLAYER_KILLED;
    static constexpr const char* MUSIC_MENU = "menu";
    static constexpr const char* MUSIC_INGAME = "ingame";
    static constexpr const char* kSoundsFolder = "Sounds/";
    // Levels up to this one open with their tutorial and show its button.
    static constexpr int kLastTutorialLevel = 5;

    // What the scene shows and plays; set by the scene's composition.
    platform::Handle<platform::SceneObject> UIBlocker;
    platform::Handle<platform::SceneObject> Currencies;
    // Found among the controller's descendants when the scene leaves them unset.
    platform::Handle<game::HomeScreen> HomeScreen;
    platform::Handle<game::GameScreen> LevelScreen;
    platform::Handle<platform::ScrollRect> LevelsScrollView;
    platform::Handle<game::WinPopup> WinPopup;
    platform::Handle<game::FailPopup> FailPopup;
    platform::Handle<game::PausePopup> PausePopup;
    platform::Handle<game::Popup> OfferPopup;
    platform::Handle<game::InventoryScreen> InventoryScreen;
    platform::Handle<game::UpgradeScreen> UpgradeScreen;
    platform::Handle<game::TutorialPopup> TutorialPopup;
    platform::Handle<game::TowerMenu> TowerMenu;
    platform::Handle<game::BlockerMenu> BlockerMenu;
    platform::Handle<game::RemoveBlockerTowerConfirmPopup> RemoveBlockerTowerConfirmPopup;
    platform::Handle<game::ShopScreen> ShopScreen;
    platform::Handle<game::ChestPopup> ChestPopup;
    platform::Handle<platform::SceneObject> TutorialButton;
    platform::Handle<platform::SceneObject> ResetButton;
    platform::Handle<platform::AudioSource> MusicPlayer;
    // The one-shots' own source, so that their volume is apart from the music's (the music
    // player plays them when there is none).
    platform::Handle<platform::AudioSource> SoundPlayer;

    LevelSceneBehaviour();

    // The started controller of the engine's level scene, or null.
    static LevelSceneBehaviour* Instance(platform::Engine& p_engine);

    void Start() override;
    void Update() override;

    // Levels -----------------------------------------------------------------------------------
    // Starts level p_id, at once when the loader is ready, else as soon as it is; the home
    // screen closes first, then the level's screen, music and tutorial come.
    void OnLevelLoad(int p_id);
    // Leaves the running level for the home screen.
    void OnLevelExit();
    // Loads the current level afresh; the music plays on.
    void OnRestartLevel();
    int LevelId() const { return _levelId; }
    // The gas goal was reached (the level is paused already): the win popup opens.
    void OnWin() override;
    // Records the progress, leaves the level and closes the win popup.
    void OnCloseWin();
    // A playable character died: the level pauses and the fail popup opens.
    void OnFail();
    void OnCloseFail();
    Outcome GetOutcome() const { return _outcome; }

    // Pause ------------------------------------------------------------------------------------
    // Pauses a running, unpaused level with no popup open, and opens the pause popup; with no
    // level loaded only the popup opens. Anything else is ignored.
    void OnPause();
    // Resumes a level paused by the pause popup and still being played; closes the popup.
    void OnContinue();
    // Closing the pause popup leaves the level.
    void OnClosePause();
    // Whether OnPause would pause the loaded level now.
    bool CanPause() const;

    // Tutorial, offer, debug -------------------------------------------------------------------
    void TutorialOpen();
    void TutorialClose();
    void OnSpecialOfferOpen();
    void OnSpecialOfferClose();
    // Logs the grant; no balance changes.
    void GrantCoins(int p_coins);

    // Shop and chests ----------------------------------------------------------------------------
    // Opens the shop, and hides the home screen once it is open.
    void OnShopOpen();
    // Shows the home screen and closes the shop.
    void OnShopExit();
    // The shop granted chest p_id: the chest popup opens with its cards.
    void OnChestOpened(int p_id);
    void OnCloseChest();

    // Inventory and upgrades ------------------------------------------------------------------
    // Opens the inventory, and hides the home screen once it is open.
    void OnInventoryOpen();
    // Shows the home screen and closes the inventory.
    void OnInventoryClose();
    // Fills the upgrade screen for card p_id, opens it, and hides the inventory once it is open.
    void OnUpgradeOpen(int p_id, const Card& p_card);
    // Shows the inventory and closes the upgrade screen.
    void OnUpgradeClose();
    // Shows the inventory, lets the upgrade screen carry out the upgrade, then redraws the
    // inventory with the new counts and levels.
    void ConfirmUpgrade();

    // Build menus and removal, for the player's commands --------------------------------------
    void OpenTowerMenu(SelectedCallback p_callback);
    // Hands the id to the waiting build, once, then closes the menu.
    void TowerSelected(int p_id);
    void CloseTowerMenu();
    void OpenBlockerMenu(SelectedCallback p_callback);
    void BlockerSelected(int p_id);
    void CloseBlockerMenu();
    // Exactly one of the two is given.
    void ShowRemoveBlockerTowerConfirmPopup(std::shared_ptr<BlockerData> p_blockerData,
                                            std::shared_ptr<TowerData> p_towerData);
    void ConfirmRemoveBlockerTowerConfirmPopup();
    void CancelRemoveBlockerTowerConfirmPopup();

    // Feedback ---------------------------------------------------------------------------------
    // Shakes every character panel of the in-level screen showing character p_id.
    void ShakeCharacterPortrait(int p_id);
    // Floats p_message for p_duration seconds, when the scene has a message host.
    void ShowIngameMessage(const std::string& p_message, float p_duration);
    // The messages floated so far, oldest first.
    const std::vector<std::string>& ShownMessages() const { return _shownMessages; }

    // Sound ------------------------------------------------------------------------------------
    void PlayMenuMusic() { PlayMusic(MUSIC_MENU); }
    void PlayIngameMusic() { PlayMusic(MUSIC_INGAME); }
    // Loops "Sounds/" + p_musicFile on the music player (silence when there is no such clip).
    void PlayMusic(std::string_view p_musicFile);
    // Plays "Sounds/" + p_sound once over the music; a missing clip is skipped.
    void PlayOneShotSound(std::string_view p_sound) override;
    // One-shot sounds played so far, by name.
    const std::map<std::string, int, std::less<>>& PlayedSounds() const { return _playedSounds; }

    // Input blocker ----------------------------------------------------------------------------
    // Shows it and cancels a pending hide.
    void ShowUIBlocker();
    // Hides it two frames from now, unless a screen is open by then.
    void HideUIBlocker();
    bool IsUIActive() const;
    // Whether any screen or popup of the engine counts as open.
    bool IsAnyScreenOpen() const;

    // The selected-callbacks waiting for a menu choice (empty when none).
    bool HasTowerSelectedCallback() const { return static_cast<bool>(_towerSelectedCallback); }
    bool HasBlockerSelectedCallback() const { return static_cast<bool>(_blockerSelectedCallback); }

private:
    // Fills the screen fields the scene left unset from the controller's descendants.
    void FindScreens();
    // The level named on the command line, straight in, with no home screen.
    void LaunchCommandLineLevel();
    // A scene without a home screen goes straight into the player's level.
    void LaunchPlayerLevel();
    // Loads _levelId at once when the loader is ready, else once it is.
    void LoadCurrentLevel();
    void LoadLevelNow();
    // The level's screen and music, and its tutorial for the first levels.
    void EnterLevel();
    void ShowLevelTutorial();
    void SetScrollViewEnabled(bool p_enabled);
    void SetPaused(bool p_paused);
    void OnApplicationFocus(bool p_focused);
    void OnApplicationPause(bool p_paused);
    // Subscribed to every level the loader brings: menus close and pending builds go with it.
    void WatchLevel(Level& p_level);
    void DropLevelInterface();
    Level* LoadedLevel() const;
    void HandleKeys();

    int _levelId = 0;
    int _hideUIBlockerFrames = 0;
    SelectedCallback _towerSelectedCallback;
    SelectedCallback _blockerSelectedCallback;
    platform::Handle<IngameMessages> _ingameMessages;
    Outcome _outcome = Outcome::Running;
    std::vector<std::string> _shownMessages;
    std::map<std::string, int, std::less<>> _playedSounds;
    platform::ScopedConnection _onLevelLoaded;
    platform::ScopedConnection _onReady;
    platform::ScopedConnection _onTutorialClosed;
    platform::ScopedConnection _onLevelClicked;
    platform::ScopedConnection _onChestOpened;
    platform::ScopedConnection _onFocus;
    platform::ScopedConnection _onApplicationPause;
    // A run started on the command line goes straight into play: no tutorial pops up.
    bool _autoTutorial = true;
    bool _started = false;
};

}  // namespace game
