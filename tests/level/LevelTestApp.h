#pragma once
// A headless application for level tests: the controller with the shipped definitions, the
// local store over a fresh data folder and the models, the building prefabs and level parts,
// the characters, a level scene's camera and a level loader. Level templates are built by the tests
// (or, with WithLevelFiles, read from the shipped level files).
#include <memory>
#include <string>
#include <vector>

#include "app/AppController.h"
#include "content/BuildingPrefabs.h"
#include "content/CharacterPrefabs.h"
#include "content/LevelFile.h"
#include "content/LevelTemplate.h"
#include "content/LevelView.h"
#include "definitions/DefinitionsExtension.h"
#include "level/Level.h"
#include "level/LevelLoader.h"
#include "level/LevelSounds.h"
#include "persistence/LocalStoreExtension.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/render/Camera.h"
#include "progression/ModelsExtension.h"
#include "support/TempFolder.h"

namespace leveltest {

// Records the one-shot sounds the level asks for.
class SoundRecorder : public platform::Component, public game::ILevelSoundPlayer {
public:
    SoundRecorder() { JoinGroup<game::ILevelSoundPlayer>(this); }
    void PlayOneShotSound(std::string_view p_sound) override { played.emplace_back(p_sound); }
    std::vector<std::string> played;
};

class LevelTestApp {
public:
    enum class Levels { Built, Shipped };

    explicit LevelTestApp(Levels p_levels = Levels::Built) {
        engine = std::make_unique<platform::Engine>(
            platform::EngineOptions{ZD_SOURCE_ASSETS, data.Path(), 1, true});
        auto root = engine->NewObject("App");
        controller = &root->AddComponent<game::AppController>();
        definitions = &root->CreateChild("Definitions").AddComponent<game::DefinitionsExtension>();
        store = &root->CreateChild("LocalStore").AddComponent<game::LocalStoreExtension>();
        models = &root->CreateChild("Models").AddComponent<game::ModelsExtension>();
        engine->GetScenes().ActiveScene().AddRoot(std::move(root));
        {
            platform::LogCapture quiet;  // the sheets' trailing empty lines warn
            definitions->LoadTables(engine->GetResources());
        }
        models->Initialize([] {}, [](const std::string&) {});

        platform::Resources& resources = engine->GetResources();
        content::RegisterBuildingPrefabs(resources);
        content::RegisterCharacterPrefabs(resources);
        content::RegisterLevelParts(resources);
        if (p_levels == Levels::Shipped)
            content::RegisterLevelTemplates(resources);

        engine->GetInput().screenWidth = 1920;
        engine->GetInput().screenHeight = 1080;
        platform::SceneObject& cameraObject = engine->CreateObject("Main Camera");
        cameraObject.tag = "MainCamera";
        camera = &cameraObject.AddComponent<platform::Camera>();
        camera->fieldOfView = content::LevelView::kFieldOfView;
        camera->nearClipPlane = content::LevelView::kNearClip;
        camera->farClipPlane = content::LevelView::kFarClip;
        cameraObject.GetTransform().localRotation = content::LevelView::Rotation();

        platform::SceneObject& loaderObject = engine->CreateObject("LevelLoader");
        loader = &loaderObject.AddComponent<game::LevelLoader>();
        loader->LevelHolder = &loaderObject.CreateChild("LevelHolder");
        sounds = &engine->CreateObject("Sounds").AddComponent<SoundRecorder>();
        engine->RunFrames(1);  // the loader starts
    }

    // A template built from map rows (first row on top) as a level file would give it,
    // registered as "Levels/<p_name>".
    void RegisterMap(const std::string& p_name, const std::vector<std::string>& p_rows,
                     const std::string& p_legend = "",
                     const std::string& p_tileSize = "[1, 1, 1]") {
        std::string text = "{\"Width\": " + std::to_string(p_rows.front().size()) +
                           ", \"Height\": " + std::to_string(p_rows.size()) +
                           ", \"TileSize\": " + p_tileSize + ", \"Legend\": {" + p_legend +
                           "}, \"Map\": [";
        for (std::size_t i = 0; i < p_rows.size(); ++i)
            text += (i ? ", \"" : "\"") + p_rows[i] + "\"";
        text += "]}";
        auto result = content::ParseLevelFile("Levels/" + p_name + ".json", text,
                                              [](std::string_view) { return true; });
        if (auto* error = std::get_if<content::LevelFileError>(&result))
            throw std::runtime_error(error->Text());
        auto file =
            std::make_shared<content::LevelFileData>(std::get<content::LevelFileData>(result));
        engine->GetResources().RegisterPrefab(
            "Levels/" + p_name,
            [file](platform::SceneObject& p_root) { content::BuildLevelTemplate(p_root, *file); });
    }

    // An instance of a registered template under the loader's holder, not yet generated.
    game::Level& Instantiate(const std::string& p_name) {
        platform::SceneObject* object =
            engine->GetResources().Instantiate("Levels/" + p_name, loader->LevelHolder.Get());
        return *object->GetComponent<game::Level>();
    }

    // Instantiated and generated.
    game::Level& Generate(const std::string& p_name) {
        game::Level& level = Instantiate(p_name);
        level.GenerateCellGrid();
        return level;
    }

    int Gas() const { return models->Currencies.GetAmount(game::Currency::GAS); }
    int Supplies() const { return models->Currencies.GetAmount(game::Currency::SUPPLY); }

    testing_support::TempFolder data;
    std::unique_ptr<platform::Engine> engine;
    game::AppController* controller = nullptr;
    game::DefinitionsExtension* definitions = nullptr;
    game::LocalStoreExtension* store = nullptr;
    game::ModelsExtension* models = nullptr;
    platform::Camera* camera = nullptr;
    game::LevelLoader* loader = nullptr;
    SoundRecorder* sounds = nullptr;
};

}  // namespace leveltest
