#pragma once
// The whole game booted headless in this process as main starts it, in a data folder the test
// may fill first, up to the level scene's controller; buttons are tapped through the engine's
// input at their centres, as a player would. The log is captured from the start.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>

#include "content/Content.h"
#include "level/LevelSceneBehaviour.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "ui/Screen.h"
#include "units/WorldMouseEvents.h"

namespace uitest {

class BootedScene {
public:
    explicit BootedScene(const std::filesystem::path& p_data) {
        ResetWorldFlags();
        engine = std::make_unique<platform::Engine>(
            platform::EngineOptions{ZD_SOURCE_ASSETS, p_data, 1, true});
        backend.Open(*engine);
        content::RegisterContent(*engine);
        engine->GetScenes().LoadScene(content::kBootScene);
        for (int i = 0; i < 600 && !game::LevelSceneBehaviour::Instance(*engine); ++i)
            Frame();
        if (!game::LevelSceneBehaviour::Instance(*engine))
            throw std::runtime_error("the game did not reach its level scene");
        Frames(2);
    }
    ~BootedScene() { ResetWorldFlags(); }

    static void ResetWorldFlags() {
        game::WorldMouseEvents::IsPointerDown = game::WorldMouseEvents::IsPointerUp =
            game::WorldMouseEvents::IsPointer = false;
    }

    game::LevelSceneBehaviour& Scene() const {
        return *game::LevelSceneBehaviour::Instance(*engine);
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
    bool FramesUntil(F&& p_done, int p_limit = 600) {
        for (int i = 0; i < p_limit && !p_done(); ++i)
            Frame();
        return p_done();
    }
    // Waits for the screen to stand still, then taps the button's centre.
    void TapButton(const game::Screen& p_screen, const platform::Button& p_button) {
        FramesUntil(
            [&] { return p_screen.ScreenContent->GetTransform().localScale == glm::vec3(1.0f); });
        const glm::vec2 at =
            p_button.GetComponent<platform::RectTransform>()->GetScreenRect().Center();
        engine->GetInput().PointerMove(at);
        engine->GetInput().PointerDown(0);
        Frames(2);
        engine->GetInput().PointerMove(at);
        engine->GetInput().PointerUp(0);
        Frame();
    }

    platform::LogCapture log;  // everything the game logs, start-up's chatter included
    std::unique_ptr<platform::Engine> engine;
    platform::HeadlessBackend backend;
};

}  // namespace uitest
