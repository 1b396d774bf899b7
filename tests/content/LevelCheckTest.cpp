// The level checks of --check-assets on layouts made for them.
#include "content/LevelCheck.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace content {
namespace {

LevelFileData Layout(const std::vector<std::string>& p_rows, const std::string& p_legend = "") {
    std::string text = "{\"Width\": " + std::to_string(p_rows.front().size()) +
                       ", \"Height\": " + std::to_string(p_rows.size()) + ", \"Legend\": {" +
                       p_legend + "}, \"Map\": [\n";
    for (std::size_t i = 0; i < p_rows.size(); ++i)
        text += (i ? ",\n\"" : "\"") + p_rows[i] + "\"";
    text += "]}";
    auto result = ParseLevelFile("Levels/Check.json", text, [](std::string_view) { return true; });
    EXPECT_TRUE(std::holds_alternative<LevelFileData>(result));
    return std::get<LevelFileData>(result);
}

constexpr const char* kLegend = R"("r": {"Obstacle": "Rock"}, "g": {"Resource": 3})";

TEST(LevelCheckTest, MarkersWalledOffFromTheBaseAreNamedWithTheirLine) {
    const LevelFileData open = Layout({"1..g", "r...", "B.T."}, kLegend);
    EXPECT_TRUE(FindUnreachableMarkers(open).empty());

    // A wall of rocks and a tower slot seal the top row; the resource and spawn are cut off.
    const LevelFileData sealed = Layout({"1..g", "rrrT", "B..."}, kLegend);
    const std::vector<std::string> problems = FindUnreachableMarkers(sealed);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0],
              "Levels/Check.json:2: the spawn point 1 at (0, 2) cannot be reached from the base");
    EXPECT_EQ(problems[1],
              "Levels/Check.json:2: the resource at (3, 2) cannot be reached from the base");
    // The slot itself is reached from below.
}

TEST(LevelCheckTest, ASlotOrResourceIsReachedFromANeighbourOnly) {
    // The slot next to the base is fine; the gas sits behind the slot and the rocks.
    const LevelFileData layout = Layout({"rg.", "rTr", "rB."}, kLegend);
    const std::vector<std::string> problems = FindUnreachableMarkers(layout);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("the resource at (1, 2)"), std::string::npos) << problems[0];
}

TEST(LevelCheckTest, CellsFarFromTheBaseLieOffTheScreenOrUnderTheInterface) {
    const LevelFileData small = Layout({".....", "..B..", "....."});
    for (glm::vec2 window : kCheckedScreens)
        EXPECT_TRUE(FindCellsOffScreen(small, window).empty());
    // A base at the end of a long strip: the far end runs off, more of it on a narrow screen.
    std::string strip(40, '.');
    strip[0] = 'B';
    const LevelFileData wide = Layout({strip});
    const std::vector<std::string> narrow = FindCellsOffScreen(wide, {1440.0f, 1080.0f});
    ASSERT_FALSE(narrow.empty());
    EXPECT_EQ(narrow.back(), "(39, 0)");
    EXPECT_GT(narrow.size(), FindCellsOffScreen(wide, {1920.0f, 1080.0f}).size());
    // A base on the top row of a tall level: the rows far below run under the character
    // panels, the bottom row first.
    std::vector<std::string> tall(30, ".");
    tall[0] = "B";
    const std::vector<std::string> under = FindCellsOffScreen(Layout(tall), {1920.0f, 1080.0f});
    ASSERT_FALSE(under.empty());
    EXPECT_EQ(under.front(), "(0, 0)");
    EXPECT_EQ(std::count(under.begin(), under.end(), "(0, 29)"), 0);
}

}  // namespace
}  // namespace content
