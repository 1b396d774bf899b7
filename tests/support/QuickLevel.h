#pragma once
// The shipped assets copied beside a test with one level's gas goal lowered: a test about what
// follows a win (the popup, the next level unlocked) wins in a few trips instead of the
// level's two minutes.
#include <filesystem>
#include <sstream>
#include <string>

#include "support/Files.h"

namespace testing_support {

inline std::filesystem::path AssetsWithGasGoal(const std::filesystem::path& p_folder, int p_level,
                                               int p_goal) {
    const std::filesystem::path assets = p_folder / "assets";
    std::filesystem::copy(ZD_SOURCE_ASSETS, assets, std::filesystem::copy_options::recursive);
    const std::filesystem::path sheet = assets / "Definitions" / "Level.csv";
    std::istringstream in(ReadFile(sheet));
    std::string out;
    const std::string row = std::to_string(p_level) + ",";
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(row, 0) == 0) {
            // ID,Model,Image,Resource start,Level Win Condition,...
            size_t at = 0;
            for (int comma = 0; comma < 4; ++comma)
                at = line.find(',', at) + 1;
            line.replace(at, line.find(',', at) - at, std::to_string(p_goal));
        }
        out += line + "\n";
    }
    WriteFile(sheet, out);
    return assets;
}

}  // namespace testing_support
