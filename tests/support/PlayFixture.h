#pragma once
// A fixture for end-to-end play: the built game run headless with --level, --input, --seconds
// and --report, with helpers to read its report and the shipped sheets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/Files.h"
#include "support/GameRun.h"
#include "support/TempFolder.h"

namespace testing_support {

using nlohmann::json;

struct Cell {
    int column = 0, row = 0;
    std::string Text() const { return std::to_string(column) + " " + std::to_string(row); }
    bool operator==(const json& p_cell) const {
        return p_cell.is_array() && p_cell[0] == column && p_cell[1] == row;
    }
};

// A cell of a shipped sheet, by row id and column name (the sheets' text cells hold no commas
// before the columns read here).
inline std::string SheetCell(const std::string& p_sheet, int p_id, const std::string& p_column) {
    std::istringstream in(
        ReadFile(std::filesystem::path(ZD_SOURCE_ASSETS) / "Definitions" / (p_sheet + ".csv")));
    std::string line;
    std::getline(in, line);
    std::vector<std::string> header;
    std::stringstream names(line);
    for (std::string name; std::getline(names, name, ',');)
        header.push_back(name);
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::stringstream row(line);
        for (std::string cell; std::getline(row, cell, ',');)
            cells.push_back(cell);
        if (!cells.empty() && cells[0] == std::to_string(p_id)) {
            for (size_t i = 0; i < header.size() && i < cells.size(); ++i) {
                if (header[i] == p_column)
                    return cells[i];
            }
        }
    }
    return {};
}

inline int SheetInt(const std::string& p_sheet, int p_id, const std::string& p_column) {
    return std::stoi(SheetCell(p_sheet, p_id, p_column));
}

class PlayFixture : public testing::Test {
protected:
    // A headless run of p_level with the input given, bounded by p_seconds, and its report.
    json Play(int p_level, const std::string& p_input, float p_seconds,
              const std::string& p_extra = "") {
        WriteFile(input, p_input);
        std::filesystem::remove_all(data);
        std::filesystem::remove(report);
        last = RunGame("--headless --level " + std::to_string(p_level) + " --input " +
                       Quoted(input.string()) + " --seconds " + std::to_string(p_seconds) +
                       " --report " + Quoted(report.string()) + " --data-dir " +
                       Quoted(data.string()) + " " + p_extra);
        EXPECT_EQ(last.exitCode, 0) << last.output;
        return ReadReport();
    }
    json ReadReport() const {
        const std::string text = ReadFile(report);
        return text.empty() ? json() : json::parse(text);
    }
    // The first resource of the report whose type is p_type.
    static Cell Resource(const json& p_report, const std::string& p_type) {
        for (const json& resource : p_report["resources"]) {
            if (resource["type"] == p_type)
                return {resource["cell"][0], resource["cell"][1]};
        }
        ADD_FAILURE() << "no " << p_type << " on the level";
        return {};
    }
    // The tower slot of a layout nearest its first spawn point, where the first wave comes by.
    static Cell SlotNearestSpawn(const json& p_layout) {
        const Cell spawn{p_layout["spawns"][0]["cell"][0], p_layout["spawns"][0]["cell"][1]};
        Cell slot;
        int nearest = 1 << 30;
        for (const json& cell : p_layout["towerSlots"]) {
            const Cell candidate{cell[0], cell[1]};
            const int distance =
                std::abs(candidate.column - spawn.column) + std::abs(candidate.row - spawn.row);
            if (distance < nearest) {
                nearest = distance;
                slot = candidate;
            }
        }
        return slot;
    }
    static std::optional<json> Character(const json& p_report, const std::string& p_kind) {
        for (const json& character : p_report["characters"]) {
            if (character["kind"] == p_kind)
                return character;
        }
        return std::nullopt;
    }
    static int Sound(const json& p_report, const std::string& p_name) {
        return p_report["sounds"].value(p_name, 0);
    }
    // The layout of a level: its report after no time at all.
    json Layout(int p_level) { return Play(p_level, "", 0.0f); }

    testing_support::TempFolder folder;
    std::filesystem::path data = folder.Path() / "data";
    std::filesystem::path input = folder.Path() / "input.txt";
    std::filesystem::path report = folder.Path() / "report.json";
    GameRun last;
};

// Lines "<t> tap <cell>" every p_every seconds from p_from, p_count of them.
inline std::string Taps(const Cell& p_cell, int p_count, float p_from, float p_every) {
    std::string text;
    for (int i = 0; i < p_count; ++i)
        text += std::to_string(p_from + p_every * static_cast<float>(i)) + " tap " + p_cell.Text() +
                "\n";
    return text;
}

}  // namespace testing_support
