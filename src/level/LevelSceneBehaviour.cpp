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
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "progression/ModelsExtension.h"
#include "ui/BlockerMenu.h"
#include "ui/CharacterPanel.h"
#include "ui/GameScreen.h"
#include "ui/IngameMessage.h"
#include "ui/IngameMessages.h"
#include "ui/RemoveBlockerTowerConfirmPopup.h"
#include "ui/TowerMenu.h"

namespace game {

LevelSceneBehaviour::LevelSceneBehaviour() {
    JoinGroup<LevelSceneBehaviour>(this);
    JoinGroup<ILevelSoundPlayer>(this);
}

LevelSceneBehaviour* LevelSceneBehaviour::Instance(platform::Engine& p_engine) {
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
    _started = true;
    _ingameMessages = platform::Handle<IngameMessages>(
        GetSceneObject().GetComponentInChildren<IngameMessages>(true));
    _onLevelLoaded =
        Level::OnLevelLoaded(GetEngine()).Connect([this](Level& p_level) { WatchLevel(p_level); });
    PlayMenuMusic();
    // There is no home screen yet: the scene goes straight into a level.
    LaunchFirstLevel();
}

void LevelSceneBehaviour::Update() {
    if (_hideUIBlockerFrames > 0 && --_hideUIBlockerFrames == 0) {
        if (platform::SceneObject* blocker = UIBlocker.Get())
            blocker->SetActive(false);
    }
    HandleKeys();
}

void LevelSceneBehaviour::HandleKeys() {
    const platform::Input& input = GetEngine().GetInput();
    if (!input.GetKeyDown(LevelKeys::Escape) && !input.GetKeyDown(LevelKeys::Back))
        return;
    // The key backs out of whichever popup is open, the top-most first.
    if (auto* popup = RemoveBlockerTowerConfirmPopup.Get(); popup && popup->IsInteractable())
        CancelRemoveBlockerTowerConfirmPopup();
    else if (auto* blockers = BlockerMenu.Get(); blockers && blockers->IsInteractable())
        CloseBlockerMenu();
    else if (auto* towers = TowerMenu.Get(); towers && towers->IsInteractable())
        CloseTowerMenu();
}

// Levels ---------------------------------------------------------------------------------------

void LevelSceneBehaviour::LaunchFirstLevel() {
    if (_launched)
        return;
    _launched = true;
    LevelLaunch& launch = LevelLaunch::Of(GetEngine());
    AppController* controller = app();
    auto* definitions = controller ? controller->GetExtension<DefinitionsExtension>() : nullptr;
    auto* models = controller ? controller->GetExtension<ModelsExtension>() : nullptr;
    if (!definitions || !models) {
        launch.state = LevelLaunch::State::Failed;
        launch.failure = "the level scene started without the definitions and the models";
        platform::Log::Error("No level can be started: " + launch.failure);
        return;
    }
    if (launch.commandLineLevel == 0) {
        int id = std::max(1, models->Level.CurrentLevel);
        if (!definitions->Level.HasRow(id))
            id = 1;
        OnLevelLoad(id);
        return;
    }
    const int id = launch.commandLineLevel;
    const std::string name = std::to_string(id);
    const std::string model = definitions->Level.HasRow(id)
                                  ? definitions->Level.GetValue(id, Columns::Model)
                                  : std::string();
    if (!definitions->Level.HasRow(id)) {
        launch.failure = "the Level sheet has no row " + name;
    } else if (model.empty() ||
               !GetEngine().GetResources().HasPrefab(LevelLoader::kLevelsFolder + model)) {
        launch.failure = "there is no level template \"" + std::string(LevelLoader::kLevelsFolder) +
                         model + "\"";
    }
    if (!launch.failure.empty()) {
        launch.state = LevelLaunch::State::Failed;
        platform::Log::Error("Level " + name + " cannot be started: " + launch.failure);
        return;
    }
    platform::Log::Info("Level " + name + " started from the command line");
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
    if (platform::SceneObject* currencies = Currencies.Get())
        currencies->SetActive(false);
    _levelId = p_id;
    _outcome = Outcome::Running;
    LevelLoader* loader = LevelLoader::Instance(GetEngine());
    if (loader && loader->IsReady) {
        LoadLevelNow();
    } else {
        _onReady = LevelLoader::OnReady(GetEngine()).Connect([this] {
            _onReady.Disconnect();
            LoadLevelNow();
        });
    }
    // The home screen would close here first; without it the level screen comes at once.
    PlayIngameMusic();
    if (game::GameScreen* screen = LevelScreen.Get())
        screen->Draw();
    if (platform::SceneObject* tutorial = TutorialButton.Get())
        tutorial->SetActive(false);
}

void LevelSceneBehaviour::LoadLevelNow() {
    LevelLoader* loader = LevelLoader::Instance(GetEngine());
    if (!loader)
        return;
    loader->Load(_levelId);
    LevelLaunch& launch = LevelLaunch::Of(GetEngine());
    if (launch.state != LevelLaunch::State::Waiting)
        return;
    if (loader->Level()) {
        launch.state = LevelLaunch::State::Started;
    } else {
        launch.state = LevelLaunch::State::Failed;
        launch.failure = "level " + std::to_string(_levelId) + " could not be loaded";
    }
}

Level* LevelSceneBehaviour::LoadedLevel() const {
    LevelLoader* loader = LevelLoader::Instance(GetEngine());
    return loader ? loader->Level() : nullptr;
}

void LevelSceneBehaviour::WatchLevel(Level& p_level) {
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
        popup->TowerData.reset();
        popup->BlockerData.reset();
        popup->Close();
    }
}

void LevelSceneBehaviour::OnWin() {
    Level* level = LoadedLevel();
    if (level && !level->IsPaused())
        level->Pause(true);
    if (_outcome != Outcome::Running)
        return;
    _outcome = Outcome::Won;
    platform::Log::Info("Level " + std::to_string(_levelId) + " won");
}

void LevelSceneBehaviour::OnFail() {
    Level* level = LoadedLevel();
    if (level && !level->IsPaused())
        level->Pause(true);
    if (_outcome != Outcome::Running)
        return;
    _outcome = Outcome::Lost;
    platform::Log::Info("Level " + std::to_string(_levelId) + " lost");
}

// Build menus and removal ------------------------------------------------------------------------

void LevelSceneBehaviour::OpenTowerMenu(SelectedCallback p_callback) {
    _towerSelectedCallback = std::move(p_callback);
    if (game::TowerMenu* menu = TowerMenu.Get())
        menu->Open();
}

void LevelSceneBehaviour::TowerSelected(int p_id) {
    // Used once: a second tap on a menu on its way out finds nothing to call.
    SelectedCallback callback = std::exchange(_towerSelectedCallback, nullptr);
    if (callback)
        callback(p_id);
    CloseTowerMenu();
}

void LevelSceneBehaviour::CloseTowerMenu() {
    if (game::TowerMenu* menu = TowerMenu.Get())
        menu->Close();
}

void LevelSceneBehaviour::OpenBlockerMenu(SelectedCallback p_callback) {
    _blockerSelectedCallback = std::move(p_callback);
    if (game::BlockerMenu* menu = BlockerMenu.Get())
        menu->Open();
}

void LevelSceneBehaviour::BlockerSelected(int p_id) {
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
    popup->SetData(std::move(p_blockerData), std::move(p_towerData));
    popup->Open();
}

void LevelSceneBehaviour::ConfirmRemoveBlockerTowerConfirmPopup() {
    auto* popup = RemoveBlockerTowerConfirmPopup.Get();
    if (!popup)
        return;
    if (popup->TowerData) {
        if (Level* level = LoadedLevel())
            level->RemoveTower(*popup->TowerData);
    }
    if (popup->BlockerData) {
        if (Level* level = LoadedLevel())
            level->RemoveBlocker(*popup->BlockerData);
    }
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
    _shownMessages.push_back(p_message);
}

// Sound ----------------------------------------------------------------------------------------

void LevelSceneBehaviour::PlayMusic(std::string_view p_musicFile) {
    platform::AudioSource* player = MusicPlayer.Get();
    if (!player)
        return;
    auto clip = platform::AudioClip::Load(GetEngine(), kSoundsFolder + std::string(p_musicFile));
    player->Stop();
    player->SetLoop(true);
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
    ++_playedSounds[std::string(p_sound)];
}

// Input blocker --------------------------------------------------------------------------------

void LevelSceneBehaviour::ShowUIBlocker() {
    _hideUIBlockerFrames = 0;
    if (platform::SceneObject* blocker = UIBlocker.Get())
        blocker->SetActive(true);
}

void LevelSceneBehaviour::HideUIBlocker() {
    _hideUIBlockerFrames = 2;
}

bool LevelSceneBehaviour::IsUIActive() const {
    const platform::SceneObject* blocker = UIBlocker.Get();
    return blocker && blocker->IsActiveSelf();
}

}  // namespace game
