#pragma once
// The whole game booted headless in this process as main starts it without --level: it opens
// on the home screen. Buttons are tapped at their centres through the engine's input once their
// screen stands still, as a player would.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "app/AppController.h"
#include "content/Content.h"
#include "level/Level.h"
#include "level/LevelLoader.h"
#include "level/LevelSceneBehaviour.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "progression/ModelsExtension.h"
#include "support/TempFolder.h"
#include "ui/HomeScreen.h"
#include "ui/Screen.h"
#include "units/WorldMouseEvents.h"

namespace flowtest {

class FlowGame {
public:
    FlowGame() {
        ResetWorldFlags();
        engine = std::make_unique<platform::Engine>(
            platform::EngineOptions{ZD_SOURCE_ASSETS, data.Path(), 1, true});
        backend.Open(*engine);
        content::RegisterContent(*engine);
        {
            platform::LogCapture quiet;  // start-up's own chatter
            engine->GetScenes().LoadScene(content::kBootScene);
            FramesUntil([&] {
                auto* scene = game::LevelSceneBehaviour::Instance(*engine);
                return scene && scene->HomeScreen && Settled(*scene->HomeScreen);
            });
        }
        if (!game::LevelSceneBehaviour::Instance(*engine))
            throw std::runtime_error("the game did not reach its level scene");
    }
    ~FlowGame() { ResetWorldFlags(); }

    static void ResetWorldFlags() {
        game::WorldMouseEvents::IsPointerDown = game::WorldMouseEvents::IsPointerUp =
            game::WorldMouseEvents::IsPointer = false;
    }

    game::LevelSceneBehaviour& Scene() const {
        return *game::LevelSceneBehaviour::Instance(*engine);
    }
    game::HomeScreen& Home() const { return *Scene().HomeScreen; }
    // The loaded level, or null.
    game::Level* Level() const {
        game::LevelLoader* loader = game::LevelLoader::Instance(*engine);
        return loader ? loader->Level() : nullptr;
    }
    game::ModelsExtension& Models() const {
        return *game::AppController::instance()->GetExtension<game::ModelsExtension>();
    }
    // The clip the music player loops, or "" when silent.
    std::string Music() const {
        const platform::AudioSource* player = Scene().MusicPlayer.Get();
        return player && player->GetClip() && player->IsPlaying() ? player->GetClip()->GetName()
                                                                  : std::string();
    }
    int MusicPlays(const std::string& p_clip) const {
        auto* audio =
            dynamic_cast<platform::NullAudioBackend*>(&platform::AudioBackend::Of(*engine));
        return audio ? audio->CountPlays(p_clip) : -1;
    }

    void Frame() {
        backend.PumpEvents(*engine);
        engine->Frame(backend.FrameSeconds());
    }
    void Frames(int p_count) {
        for (int i = 0; i < p_count; ++i)
            Frame();
    }
    template <class F>
    bool FramesUntil(F&& p_done, int p_limit = 900) {
        for (int i = 0; i < p_limit && !p_done(); ++i)
            Frame();
        return p_done();
    }
    static bool Settled(const game::Screen& p_screen) {
        const platform::SceneObject* content = p_screen.ScreenContent.Get();
        return p_screen.IsOpened() && content &&
               content->GetTransform().localScale == glm::vec3(1.0f);
    }
    // Opened and stood still; long enough for any callback of its transition.
    bool Opens(const game::Screen& p_screen) {
        if (!FramesUntil([&] { return Settled(p_screen); }))
            return false;
        Frames(40);
        return true;
    }
    // Closed and its object gone, with its callback run.
    bool Closes(const game::Screen& p_screen) {
        if (!FramesUntil(
                [&] { return !p_screen.IsOpened() && !p_screen.GetSceneObject().IsActiveSelf(); }))
            return false;
        Frames(40);
        return true;
    }

    void Tap(glm::vec2 p_at) {
        engine->GetInput().PointerMove(p_at);
        engine->GetInput().PointerDown(0);
        Frames(2);
        engine->GetInput().PointerMove(p_at);
        engine->GetInput().PointerUp(0);
        Frame();
    }
    // Waits for the screen to stand still, then taps the button's centre.
    void TapButton(const game::Screen& p_screen, const platform::Button& p_button) {
        FramesUntil([&] { return Settled(p_screen); });
        Tap(p_button.GetComponent<platform::RectTransform>()->GetScreenRect().Center());
    }
    void Key(int p_code) {
        engine->GetInput().KeyDown(p_code);
        Frame();
        engine->GetInput().KeyUp(p_code);
        Frame();
    }

    // Starts level p_id as the home screen's icon does, and waits for the level's screen.
    void StartLevel(int p_id) {
        Scene().OnLevelLoad(p_id);
        Closes(Home());
    }

    testing_support::TempFolder data;
    std::unique_ptr<platform::Engine> engine;
    platform::HeadlessBackend backend;
};

}  // namespace flowtest
