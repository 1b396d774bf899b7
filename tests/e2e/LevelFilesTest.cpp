// The level files as a designer meets them: a broken one is left out with its file and line
// while the game runs on, --check-assets names every level problem, and the first and the
// largest level are drawn whole, clear of the interface's bands (needs a display; Xvfb).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "support/Files.h"
#include "support/GameRun.h"
#include "support/Screenshots.h"
#include "support/TempFolder.h"

namespace {

using testing_support::CanOpenGlWindow;
using testing_support::GameRun;
using testing_support::Quoted;
using testing_support::ReadFile;
using testing_support::RunGame;
using testing_support::WriteFile;

class LevelFilesTest : public testing::Test {
protected:
    LevelFilesTest() {
        std::filesystem::copy(ZD_SOURCE_ASSETS, assets, std::filesystem::copy_options::recursive);
    }

    std::filesystem::path LevelFile(int p_id) const {
        return assets / "Levels" / ("Level" + std::to_string(p_id) + ".json");
    }
    // The shipped file with its text p_from replaced by p_to.
    void Edit(int p_id, const std::string& p_from, const std::string& p_to) const {
        std::string text = ReadFile(LevelFile(p_id));
        const std::size_t at = text.find(p_from);
        ASSERT_NE(at, std::string::npos) << p_from;
        text.replace(at, p_from.size(), p_to);
        WriteFile(LevelFile(p_id), text);
    }
    // The player has reached level p_level.
    void Reach(int p_level) const {
        std::filesystem::create_directories(data);
        WriteFile(data / "Level", "{\"CurrentLevel\":" + std::to_string(p_level) +
                                      ",\"TowerUpgrades\":[],\"BlockerUpgrades\":[],"
                                      "\"ChestTimestamps\":[]}");
    }

    testing_support::TempFolder folder;
    std::filesystem::path assets = folder.Path() / "assets";
    std::filesystem::path data = folder.Path() / "data";
};

TEST_F(LevelFilesTest, ABrokenLevelFileIsLeftOutNamingItsLineAndTheGameRunsOn) {
    // The middle row of the map gets a cell too many.
    Edit(1, "\"r....B....r\"", "\"r....B....rr\"");
    Reach(1);
    // Another level still plays.
    const GameRun run = RunGame("--headless --level 2 --frames 60 --data-dir " +
                                Quoted(data.string()) + " --assets " + Quoted(assets.string()));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Level file Levels/Level1.json:15: this row has 12 cells, but "
                              "\"Width\" is 11"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("Level 2 started from the command line"), std::string::npos)
        << run.output;
    // The broken one cannot be started.
    const GameRun broken = RunGame("--headless --level 1 --frames 60 --data-dir " +
                                   Quoted(data.string()) + " --assets " + Quoted(assets.string()));
    EXPECT_EQ(broken.exitCode, 1) << broken.output;
    EXPECT_NE(broken.output.find("Level 1 cannot be started"), std::string::npos) << broken.output;
}

TEST_F(LevelFilesTest, CheckAssetsNamesEveryLevelProblem) {
    Edit(2, "\"tt....g....tt\"", "\"tt....g....t?\"");  // a symbol with no meaning
    Edit(4, "\"Legend\": {", "\"Legend\": {\n    \"x\": {\"Resource\": 9},");
    Edit(4, "\"s.......B.....g.\"", "\"s.......B.....gx\"");      // no Resource row 9
    Edit(6, "\"1..tt.........G.tt\"", "\"...tt.........G.tt\"");  // its waves use spawn 1
    // The base of the largest level moved to its corner: half the level runs off the screen.
    Edit(11, "\"........T...B...T.......\"", "\"........T.......T.......\"");
    Edit(11, "\"1tt........tt.........t2\"", "\"1tt........tt........Bt2\"");
    // A spawn walled in by rocks and tower slots.
    Edit(3, "\"tt..........1tt\"", "\"tt.........r1tt\"");
    Edit(3, "\"t.............t\"", "\"t...........rTt\"");

    const GameRun run = RunGame("--check-assets " + Quoted(assets.string()), "env -u DISPLAY");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    const char* expected[] = {
        "Levels/Level2.json:13: unknown map symbol \"?\" in column 13; define it in \"Legend\"",
        "Levels/Level4.json:20: the resource id 9 has no row in the Resource sheet",
        "Levels/Level6.json: the waves send zombies to spawn point 1, which is not on the map",
        "Levels/Level11.json: at 1920x1080, ",
        "Levels/Level11.json: at 1440x1080, ",
        "Levels/Level3.json:12: the spawn point 1 at (12, 8) cannot be reached from the base",
        "Level sheet, level 2: no readable level file Levels/Level2.json",
    };
    for (const char* line : expected)
        EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
    EXPECT_NE(run.output.find(" problems found in "), std::string::npos) << run.output;
}

// Where the cells' ground shows in a screenshot.
struct GridBox {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    int width = 0, height = 0;
};

GridBox FindCells(const std::filesystem::path& p_png) {
    GridBox box;
    SDL_Surface* image = testing_support::LoadRgba(p_png);
    if (!image)
        return box;
    box.width = image->w;
    box.height = image->h;
    // The cell sprite under its faint white highlight; the ground around the grid is darker.
    const int cell[3] = {109, 122, 94};
    for (int y = 0; y < image->h; ++y) {
        for (int x = 0; x < image->w; ++x) {
            // The pause button's olive face in the top-right corner shares the ground's colour.
            if (x >= image->w - 90 && y < image->h * 120 / 1080)
                continue;
            const std::uint8_t* p = testing_support::PixelAt(image, x, y);
            if (std::abs(p[0] - cell[0]) <= 8 && std::abs(p[1] - cell[1]) <= 8 &&
                std::abs(p[2] - cell[2]) <= 8) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
        }
    }
    SDL_FreeSurface(image);
    return box;
}

TEST_F(LevelFilesTest, TheFirstAndTheLargestLevelAreDrawnWholeClearOfTheInterface) {
    if (!CanOpenGlWindow())
        GTEST_SKIP() << "no window can be opened here (no display)";
    int firstWidth = 0;
    for (int level : {1, 11}) {
        SCOPED_TRACE("level " + std::to_string(level));
        std::filesystem::remove_all(data);
        Reach(level);
        const std::filesystem::path shot =
            folder.Path() / ("level" + std::to_string(level) + ".png");
        const GameRun run =
            RunGame("--level " + std::to_string(level) + " --screenshot " + Quoted(shot.string()) +
                    " --frames 40 --data-dir " + Quoted(data.string()));
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const GridBox box = FindCells(shot);
        ASSERT_EQ(box.width, 1280);
        ASSERT_GT(box.right, box.left) << "no cells drawn";
        // The bands the interface covers at 16:9: 150 and 230 of 1080 canvas units.
        EXPECT_GE(box.top, 720 * 150 / 1080) << "under the top band";
        EXPECT_LE(box.bottom, 720 - 720 * 230 / 1080) << "under the bottom band";
        EXPECT_GT(box.left, 0);
        EXPECT_LT(box.right, 1279);
        // The base is in the middle.
        EXPECT_LT(box.left, 640);
        EXPECT_GT(box.right, 640);
        if (level == 1)
            firstWidth = box.right - box.left;
        else
            // 24 columns against 15, drawn at one scale.
            EXPECT_GT(box.right - box.left, firstWidth * 3 / 2) << "the largest level is wider";
    }
}

}  // namespace
