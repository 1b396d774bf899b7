#pragma once
// The designers' level files (assets/Levels/<Name>.json, the format is in assets/Levels/README.md)
// read into what a level template is made of. A file that cannot be read gives one error
// naming the file and the line.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <glm/glm.hpp>

namespace content {

struct LevelFileData {
    // One thing on the map: its cell and what it is.
    struct Marker {
        int column = 0;
        int row = 0;
        int id = 0;         // spawn id or Resource row
        std::string model;  // obstacle model under "Obstacles/"
        int line = 0;       // of the map row, for messages
    };

    std::string name;  // the file's name without ".json": the template is "Levels/" + name
    int Width = 0;
    int Height = 0;
    glm::vec3 TileSize{1.0f, 1.0f, 1.0f};
    Marker base;
    std::vector<Marker> spawns;
    std::vector<Marker> towerSlots;
    std::vector<Marker> resources;
    std::vector<Marker> obstacles;

    // The world position of a cell's centre with the level at the origin.
    glm::vec3 CellCentre(int p_column, int p_row) const {
        return {(static_cast<float>(p_column) + 0.5f) * TileSize.x, 0.0f,
                (static_cast<float>(p_row) + 0.5f) * TileSize.z};
    }
};

struct LevelFileError {
    std::string file;
    int line = 0;  // 1-based; 0 when the problem is the file as a whole
    std::string message;

    // "Levels/Level3.json:12: message"
    std::string Text() const;
};

using LevelFileResult = std::variant<LevelFileData, LevelFileError>;

// Whether an obstacle model of that name exists.
using ObstacleModelCheck = std::function<bool(std::string_view p_model)>;

// Reads one level file. p_file names it in errors ("Levels/Level3.json"); the level's name is
// its last part without ".json".
LevelFileResult ParseLevelFile(std::string_view p_file, std::string_view p_text,
                               const ObstacleModelCheck& p_isObstacleModel);

}  // namespace content
