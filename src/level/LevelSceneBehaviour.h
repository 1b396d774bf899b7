#pragma once
// The controller of the level scene: it starts levels, opens and closes the build menus and
// the removal popup for the player's commands, shakes portraits and floats messages, plays the
// music and every one-shot sound, keeps the input blocker up while screens move, and records
// how the level ended.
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
}  // namespace platform

namespace game {

class AppController;
struct TowerData;
struct BlockerData;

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

    // What the scene shows and plays; set by the scene's composition.
    platform::Handle<platform::SceneObject> UIBlocker;
    platform::Handle<platform::SceneObject> Currencies;
    platform::Handle<game::GameScreen> LevelScreen;
    platform::Handle<game::TowerMenu> TowerMenu;
    platform::Handle<game::BlockerMenu> BlockerMenu;
    platform::Handle<game::RemoveBlockerTowerConfirmPopup> RemoveBlockerTowerConfirmPopup;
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
    // Starts level p_id, at once when the loader is ready, else as soon as it is.
    void OnLevelLoad(int p_id);
    int LevelId() const { return _levelId; }
    // The gas goal was reached (the level is paused already): records the win.
    void OnWin() override;
    // A playable character died: pauses the level and records the failure.
    void OnFail();
    Outcome GetOutcome() const { return _outcome; }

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
    // Hides it two frames from now.
    void HideUIBlocker();
    bool IsUIActive() const;

    // The selected-callbacks waiting for a menu choice (empty when none).
    bool HasTowerSelectedCallback() const { return static_cast<bool>(_towerSelectedCallback); }
    bool HasBlockerSelectedCallback() const { return static_cast<bool>(_blockerSelectedCallback); }

private:
    // The first level start of the scene: the command line's level, else the player's own.
    void LaunchFirstLevel();
    void LoadLevelNow();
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
    bool _launched = false;
    bool _started = false;
};

}  // namespace game
