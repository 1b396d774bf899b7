/*
 * Boots the game straight into a level and lets a test play it frame by frame. The constructor
 * registers the content, loads the boot scene and runs frames until the loader holds a level,
 * after which the accessors can be used. Input is queued on the engine and takes effect in the
 * frame that Press or Release runs next. PlayMap swaps the map behind level 1 and reloads it
 * through the scene.
 */
#pragma once
// The whole game booted headless in this process, as main starts it, with the player's level
// loaded by the level scene's controller; taps go in through the engine's input at the screen
// point where a cell is seen, exactly as a player's would.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "app/AppController.h"
#include "content/Content.h"
#include "content/LevelFile.h"
#include "content/LevelTemplate.h"
#include "definitions/DefinitionsExtension.h"
#include "grid/GameCell.h"
#include "level/Level.h"
#include "level/LevelLaunch.h"
#include "level/LevelLoader.h"
#include "level/LevelSceneBehaviour.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "progression/ModelsExtension.h"
#include "support/TempFolder.h"
#include "ui/Screen.h"
#include "units/WorldMouseEvents.h"

namespace playtest {

class PlayedLevel {
public:
    // Frame does not use this; it steps by the backend's FrameSeconds.
    static constexpr float kFrame = 1.0f / 60.0f;

    PlayedLevel() {
        // These flags are static and outlive the engine, so a button left down by an earlier test
        // would be seen by this one. They are cleared here and again in the destructor.
        ResetWorldFlags();
        engine = std::make_unique<platform::Engine>(
            platform::EngineOptions{ZD_SOURCE_ASSETS, data.Path(), 1, true});
        backend.Open(*engine);
        content::RegisterContent(*engine);
        // Straight into the level, as --level does, past the home screen and the tutorial.
        game::LevelLaunch::Of(*engine).commandLineLevel = 1;
        {
            platform::LogCapture quiet;  // start-up's own chatter
            engine->GetScenes().LoadScene(content::kBootScene);
            // Loading is spread over frames, so it is polled, with 600 frames as the limit.
            for (int i = 0; i < 600 && !Loaded(); ++i)
                Frame();
        }
        // Throwing here skips the destructor, but the next PlayedLevel clears the static flags for
        // itself.
        if (!Loaded())
            throw std::runtime_error("the game did not load its level");
        Frames(2);
    }
    ~PlayedLevel() { ResetWorldFlags(); }

    static void ResetWorldFlags() {
        game::WorldMouseEvents::IsPointerDown = game::WorldMouseEvents::IsPointerUp =
            game::WorldMouseEvents::IsPointer = false;
    }
    // Can be asked before any loader exists, as happens early in the boot, and then answers false.
    bool Loaded() const {
        game::LevelLoader* loader = game::LevelLoader::Instance(*engine);
        return loader && loader->Level();
    }

    // Needs Loaded() to be true. The reference must not be kept across PlayMap, which loads the
    // level anew.
    game::Level& Level() const { return *game::LevelLoader::Instance(*engine)->Level(); }
    game::LevelSceneBehaviour& Scene() const {
        return *game::LevelSceneBehaviour::Instance(*engine);
    }
    game::ModelsExtension& Models() const {
        return *game::AppController::instance()->GetExtension<game::ModelsExtension>();
    }
    game::DefinitionsExtension& Definitions() const {
        return *game::AppController::instance()->GetExtension<game::DefinitionsExtension>();
    }
    int Supplies() const { return Models().Currencies.GetAmount(game::Currency::SUPPLY); }
    // The column and row must lie on the map, as the cell is dereferenced unchecked.
    game::GameCell& CellAt(int p_column, int p_row) const {
        return *Level().GetGameCell(p_column, p_row);
    }

    void Frame() {
        // Events are pumped first so that the frame which follows sees them.
        backend.PumpEvents(*engine);
        engine->Frame(backend.FrameSeconds());
    }
    void Frames(int p_count) {
        for (int i = 0; i < p_count; ++i)
            Frame();
    }
    template <class F>
    bool FramesUntil(F&& p_done, int p_limit = 1200) {
        // The condition is tested before each frame, so one that already holds costs no frame, and
        // once more at the end, so one met in the last frame still counts.
        for (int i = 0; i < p_limit && !p_done(); ++i)
            Frame();
        return p_done();
    }

    // Where the cell's centre is seen on the window.
    glm::vec2 ScreenOf(int p_column, int p_row) const {
        const platform::Camera* camera = platform::Camera::Main(*engine);
        return glm::vec2(
            camera->WorldToScreenPoint(CellAt(p_column, p_row).GetTransform().GetPosition()));
    }
    static glm::vec2 CentreOf(const platform::Component& p_element) {
        return p_element.GetComponent<platform::RectTransform>()->GetScreenRect().Center();
    }

    void Press(glm::vec2 p_at) {
        // The pointer moves before it goes down, so the press lands at p_at and not at the
        // previous position.
        engine->GetInput().PointerMove(p_at);
        engine->GetInput().PointerDown(0);
        Frame();
    }
    void Release(glm::vec2 p_at) {
        engine->GetInput().PointerMove(p_at);
        engine->GetInput().PointerUp(0);
        Frame();
    }
    // A press held for p_frames frames, then its release.
    void Tap(glm::vec2 p_at, int p_frames = 2) {
        Press(p_at);
        // Press has already run one frame. With p_frames 2, one more is held here and Release adds
        // its own, three in all.
        Frames(p_frames - 1);
        Release(p_at);
    }
    void TapCell(int p_column, int p_row, int p_frames = 2) {
        Tap(ScreenOf(p_column, p_row), p_frames);
    }
    // Waits for the screen to stand still, then taps the button.
    void TapButton(const game::Screen& p_screen, const platform::Button& p_button) {
        // The scale is compared exactly, so the opening animation has to end on 1. If it has not
        // after 1200 frames, the tap goes in anyway.
        FramesUntil(
            [&] { return p_screen.ScreenContent->GetTransform().localScale == glm::vec3(1.0f); });
        Tap(CentreOf(p_button));
    }

    // Level 1 played on this map instead (first row on top), loaded afresh by the controller.
    void PlayMap(const std::vector<std::string>& p_rows, const std::string& p_legend) {
        // Writes a level file's text: rows "ab" and "cd" give Width 2, Height 2 and Map ["ab",
        // "cd"]. The width comes from the first row, so p_rows must not be empty, and rows go in
        // unescaped, so they cannot hold quotes or backslashes.
        std::string text = "{\"Width\": " + std::to_string(p_rows.front().size()) +
                           ", \"Height\": " + std::to_string(p_rows.size()) + ", \"Legend\": {" +
                           p_legend + "}, \"Map\": [";
        for (std::size_t i = 0; i < p_rows.size(); ++i)
            text += (i ? ", \"" : "\"") + p_rows[i] + "\"";
        text += "]}";
        auto result = content::ParseLevelFile("Levels/Level1.json", text,
                                              [](std::string_view) { return true; });
        if (auto* error = std::get_if<content::LevelFileError>(&result))
            throw std::runtime_error(error->Text());
        // The factory below keeps a share of this data, since it may run long after PlayMap has
        // returned.
        auto file =
            std::make_shared<content::LevelFileData>(std::get<content::LevelFileData>(result));
        // Registered under level 1's own name and before OnLevelLoad, so that the ordinary load
        // picks this map up.
        engine->GetResources().RegisterPrefab(
            "Levels/Level1",
            [file](platform::SceneObject& p_root) { content::BuildLevelTemplate(p_root, *file); });
        Scene().OnLevelLoad(1);
        Frames(2);
    }

    // Members are destroyed in reverse order, so the folder outlives the engine that was given its
    // path.
    testing_support::TempFolder data;
    std::unique_ptr<platform::Engine> engine;
    platform::HeadlessBackend backend;
};

}  // namespace playtest
