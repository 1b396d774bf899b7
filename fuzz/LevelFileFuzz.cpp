// Any text as a designer's level file: read as the game reads assets/Levels at start-up, built
// into the level template that play instantiates, and held against the designers' checks of
// paths from the base and of cells off the screen. Nothing may crash or hang, whatever the file
// says.
#include <cstdint>
#include <memory>
#include <string>
#include <variant>

#include "FuzzSupport.h"
#include "content/LevelCheck.h"
#include "content/LevelFile.h"
#include "content/LevelTemplate.h"
#include "platform/Engine.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"

namespace {

platform::Engine& TheEngine() {
    static platform::Engine engine(platform::EngineOptions{ZD_SOURCE_ASSETS, {}, 1, true});
    return engine;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    content::RegisterLevelParts(TheEngine().GetResources());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* p_data, std::size_t p_size) {
    platform::Engine& engine = TheEngine();
    const platform::Resources& resources = engine.GetResources();
    const content::ObstacleModelCheck isModel = [&](std::string_view p_model) {
        return resources.HasPrefab(std::string(content::kObstaclesFolder) + std::string(p_model));
    };
    const content::LevelFileResult result =
        content::ParseLevelFile("Levels/Fuzz.json", fuzz::Text(p_data, p_size), isModel);
    if (const auto* error = std::get_if<content::LevelFileError>(&result)) {
        fuzz::Require(!error->message.empty(), "a file that is refused says why");
        return 0;
    }
    const auto& data = std::get<content::LevelFileData>(result);
    std::unique_ptr<platform::SceneObject> level = engine.NewObject("Fuzz");
    content::BuildLevelTemplate(*level, data);
    level.reset();
    content::FindUnreachableMarkers(data);
    content::FindCellsOffScreen(data, content::kCheckedScreens[0]);
    return 0;
}
