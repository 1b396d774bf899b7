/*
 * Builds a playable level in memory and lets a test step it frame by frame. The CharacterWorld
 * constructor does all the setup in a fixed order: engine, sheets and models, sound recorder and
 * scene controller, prefabs, the level from its letters, the three characters, and one first
 * frame. Tests then give orders through the public pointers, advance time with Frames or
 * FramesUntil, and read results from the cells, the currencies and the recorded sounds.
 */
#pragma once
// A small level for the character tests: the game's sheets and player models, a level generated
// from a map of letters with the real tower slot, resource and character prefabs, and helpers
// to drive frames.
//
//   'B' the player base     'T' a tower slot          'X' an obstacle
//   'S' supplies (row 1)    'G' gasoline (row 3)      '.' free land
//
// Rows are listed from row 0 (world z = 0) upward; each letter is one column.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/AppController.h"
#include "content/BuildingPrefabs.h"
#include "content/CellTemplate.h"
#include "content/CharacterPrefabs.h"
#include "definitions/DefinitionsExtension.h"
#include "grid/CellGrid.h"
#include "level/Level.h"
#include "level/LevelParameters.h"
#include "level/LevelSceneBehaviour.h"
#include "level/LevelSounds.h"
#include "level/Tiles.h"
#include "persistence/LocalStoreExtension.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "progression/ModelsExtension.h"
#include "support/TempFolder.h"
#include "units/CharacterBuilder.h"
#include "units/CharacterCarrier.h"
#include "units/CharacterEngineer.h"
#include "units/Resource.h"
#include "units/Tower.h"

namespace unitstest {

// At 60 frames a second, 90 frames make 1.5 s; the tests turn delays into frame counts this way.
inline constexpr float kFrame = 1.0f / 60.0f;
inline constexpr const char* kTestGrid = "Test/CellGrid";

// Counts the one-shot sounds of the level, as the level scene's controller plays them.
class SoundRecorder : public platform::Component, public game::ILevelSoundPlayer {
public:
    // Joining the group is how the recorder gets its sounds, since nothing here hands it to the
    // level.
    SoundRecorder() { JoinGroup<game::ILevelSoundPlayer>(this); }
    // The name is copied into a string, because a string_view may not outlive the caller's text.
    void PlayOneShotSound(std::string_view p_sound) override { played.emplace_back(p_sound); }
    int Count(std::string_view p_sound) const {
        int n = 0;
        for (const auto& s : played)
            n += s == p_sound;
        return n;
    }
    std::vector<std::string> played;
};

class CharacterWorld {
public:
    // The width is taken from the first row, so the other rows must be at least as long. The map
    // also needs a 'B' when the characters are spawned here, as they are placed on the base.
    explicit CharacterWorld(const std::vector<std::string>& p_rows,
                            glm::vec3 p_tileSize = {1, 1, 1})
        : _data(_folder.Path() / "data") {
        std::filesystem::create_directories(_data);
        engine = std::make_unique<platform::Engine>(
            platform::EngineOptions{ZD_SOURCE_ASSETS, _data, 1, true});
        auto root = engine->NewObject("App");
        root->AddComponent<game::AppController>();
        definitions = &root->CreateChild("Definitions").AddComponent<game::DefinitionsExtension>();
        root->CreateChild("LocalStore").AddComponent<game::LocalStoreExtension>();
        models = &root->CreateChild("Models").AddComponent<game::ModelsExtension>();
        // The children are attached before the root joins the scene. Ownership moves to the scene
        // with this call, while definitions and models go on pointing at the same components.
        engine->GetScenes().ActiveScene().AddRoot(std::move(root));
        {
            platform::LogCapture quiet;
            definitions->LoadTables(engine->GetResources());
            // Runs after LoadTables, so the sheets are there when the models are set up. Both
            // callbacks are empty: whatever is reported through them is dropped.
            models->Initialize([] {}, [](const std::string&) {});
        }
        sounds = &engine->CreateObject("Sounds").AddComponent<SoundRecorder>();
        // The level scene's controller, with no screens and no loader: it records the outcome.
        scene = &engine->CreateObject("LevelScene").AddComponent<game::LevelSceneBehaviour>();

        // Prefabs are registered before BuildLevel and the spawning, which refer to them by name.
        platform::Resources& resources = engine->GetResources();
        game::RegisterCellTemplate(resources);
        resources.RegisterPrefab(kTestGrid, [](platform::SceneObject& p_root) {
            p_root.AddComponent<game::CellGrid>();
        });
        content::RegisterBuildingPrefabs(resources);
        content::RegisterCharacterPrefabs(resources);

        BuildLevel(p_rows, p_tileSize);
        SpawnCharactersIfMissing();
        engine->RunFrames(1, kFrame);  // components start; the next frame has a real frame time
    }

    game::Cell* CellAt(int p_column, int p_row) const {
        // Gives null when the level has no such cell. GameCellAt does not check, so its column and
        // row must lie within the map.
        game::GameCell* cell = level->GetGameCell(p_column, p_row);
        return cell ? cell->Cell() : nullptr;
    }
    game::GameCell& GameCellAt(int p_column, int p_row) const {
        return *level->GetGameCell(p_column, p_row);
    }
    // The cell the character stands on, as (column, row).
    game::Coordinates Where(const game::Character& p_character) const {
        const game::GameCell* cell = p_character.GetCurrentCell();
        // (-1, -1) matches no cell of the map, so a test that expects a real cell fails instead of
        // reading through null.
        return cell ? cell->Cell()->GetCoordinates() : game::Coordinates(-1, -1);
    }
    void Frames(int p_count) { engine->RunFrames(p_count, kFrame); }
    // Runs frames until p_done holds, at most p_limit; the frames it took, or -1.
    template <class Done>
    int FramesUntil(Done&& p_done, int p_limit = 3600) {
        // The condition is tested before each frame and once more after the last. If it already
        // holds the result is 0; with a limit of 2 it is tested three times around two frames. The
        // default limit of 3600 is a minute of game time.
        for (int i = 0; i < p_limit; ++i) {
            if (p_done())
                return i;
            engine->RunFrames(1, kFrame);
        }
        return p_done() ? p_limit : -1;
    }

    int Supplies() const { return models->Currencies.GetAmount(game::Currency::SUPPLY); }
    int Gas() const { return models->Currencies.GetAmount(game::Currency::GAS); }

    // Owns the objects that the raw pointers below refer to, so those must not be used once the
    // engine is gone.
    std::unique_ptr<platform::Engine> engine;
    game::DefinitionsExtension* definitions = nullptr;
    game::ModelsExtension* models = nullptr;
    SoundRecorder* sounds = nullptr;
    game::LevelSceneBehaviour* scene = nullptr;
    game::Level* level = nullptr;
    game::CharacterEngineer* engineer = nullptr;
    game::CharacterBuilder* builder = nullptr;
    game::CharacterCarrier* carrier = nullptr;

private:
    // Puts a marker object under the level for each letter that needs one, then has the level make
    // its grid from them.
    void BuildLevel(const std::vector<std::string>& p_rows, glm::vec3 p_tileSize) {
        platform::SceneObject& root = engine->CreateObject("TestLevel");
        level = &root.AddComponent<game::Level>();
        level->TileSize = p_tileSize;
        level->Height = static_cast<int>(p_rows.size());
        level->Width = p_rows.empty() ? 0 : static_cast<int>(p_rows.front().size());
        auto& parameters = root.AddComponent<game::LevelParameters>();
        parameters.CellGrid = kTestGrid;
        platform::SceneObject& obstacles = root.CreateChild("BlockerHolder");
        parameters.BlockerHolder = &obstacles;
        for (int row = 0; row < level->Height; ++row) {
            for (int column = 0; column < level->Width; ++column) {
                // Adding 0.5 puts a marker in the middle of its tile rather than on a corner:
                // column 3, row 2 gives (3.5, 0, 2.5) with unit tiles and (7, 0, 5) with tiles of
                // 2 x 1 x 2.
                const glm::vec3 centre{(column + 0.5f) * p_tileSize.x, 0.0f,
                                       (row + 0.5f) * p_tileSize.z};
                const char letter = p_rows[row][column];
                platform::SceneObject* marker = nullptr;
                switch (letter) {
                    case 'B':
                        marker = &root.CreateChild("Base");
                        marker->AddComponent<game::TilePlayerBase>();
                        break;
                    case 'T':
                        marker = &root.CreateChild("Slot");
                        marker->AddComponent<game::TileTowerSlot>();
                        break;
                    case 'S':
                    case 'G':
                        marker = &root.CreateChild("Resource");
                        marker->AddComponent<game::TileResource>().Id = letter == 'S' ? 1 : 3;
                        break;
                    case 'X':
                        marker = &obstacles.CreateChild("Obstacle");
                        marker->CreateChild("Model");
                        break;
                    default:
                        break;
                }
                // Free land and unknown letters leave no marker.
                if (marker)
                    marker->GetTransform().SetPosition(centre);
            }
        }
        // Comes last, since the size, the parameters and the markers must be in place before the
        // grid is generated.
        level->GenerateCellGrid();
    }

    // The level spawns its characters itself; a level without that step gets them here, in
    // the level's order and way.
    void SpawnCharactersIfMissing() {
        if (level->PlayableCharacters.empty()) {
            Spawn(content::kBuilderPrefab, 2);
            Spawn(content::kCarrierPrefab, 3);
            Spawn(content::kEngineerPrefab, 1);
        }
        engineer = level->GetPlayableCharacter<game::CharacterEngineer>();
        builder = level->GetPlayableCharacter<game::CharacterBuilder>();
        carrier = level->GetPlayableCharacter<game::CharacterCarrier>();
    }
    // Places the character on the base and gives it that cell and its sheet row before Initialize,
    // then adds it to the level's list, where GetPlayableCharacter is to find it. Asking for the
    // base type PlayableCharacter lets one method serve all three prefabs.
    void Spawn(const char* p_prefab, int p_id) {
        platform::SceneObject* object =
            engine->GetResources().Instantiate(p_prefab, &level->GetSceneObject());
        auto* character = object->GetComponent<game::PlayableCharacter>();
        const glm::vec3 base = level->GetPlayerBase()->GetTransform().GetPosition();
        object->GetTransform().SetPosition(base);
        character->Cell = level->GetGameCell(base)->Cell();
        character->SetDefinition(p_id);
        character->Initialize();
        level->PlayableCharacters.emplace_back(character);
    }

    // Must stay declared before _data, whose initializer calls _folder.Path(); members are
    // initialized in the order of their declaration.
    testing_support::TempFolder _folder;
    std::filesystem::path _data;
};

}  // namespace unitstest
