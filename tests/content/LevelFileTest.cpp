// Reading the designers' level files, and refusing broken ones with the file and the line.
#include "content/LevelFile.h"

#include <gtest/gtest.h>

namespace content {
namespace {

// Stands in for the shipped obstacle models, so the parser can be tested without assets; "Wall" is
// refused below because it is not named here.
bool AnyModel(std::string_view p_model) {
    return p_model == "Rock" || p_model == "Tree";
}

// The fixed path shows up twice in the expectations: its stem becomes the level's name, "Test",
// and the whole path opens each error text.
LevelFileResult Read(const std::string& p_text) {
    return ParseLevelFile("Levels/Test.json", p_text, AnyModel);
}

TEST(LevelFileTest, ReadsTheMapWithItsFirstLineOnTop) {
    const std::string text = R"({
  "Width": 4,
  "Height": 3,
  "TileSize": [2, 1, 1.5],
  "Legend": {
    "g": {"Resource": 3},
    "r": {"Obstacle": "Rock"},
    "x": {"Spawn": 12}
  },
  "Map": [
    "1..x",
    ".T.r",
    "B.g."
  ]
})";
    const LevelFileResult result = Read(text);
    // The error text is read only when the assertion fails; on success the variant holds no error
    // and getting one would throw.
    ASSERT_TRUE(std::holds_alternative<LevelFileData>(result))
        << std::get<LevelFileError>(result).Text();
    const auto& data = std::get<LevelFileData>(result);
    EXPECT_EQ(data.name, "Test");
    EXPECT_EQ(data.Width, 4);
    EXPECT_EQ(data.Height, 3);
    EXPECT_EQ(data.TileSize, glm::vec3(2.0f, 1.0f, 1.5f));
    EXPECT_EQ(data.base.column, 0);
    // Rows count upward from the bottom: the last of three map lines is row 0, the first is row 2.
    // Line numbers still count downward through the file.
    EXPECT_EQ(data.base.row, 0);
    EXPECT_EQ(data.base.line, 13);
    // Spawns come in reading order from the top left. The digit 1 is a spawn with that id without
    // any legend entry, while "x" shows how the legend gives an id of two digits.
    ASSERT_EQ(data.spawns.size(), 2u);
    EXPECT_EQ(data.spawns[0].id, 1);
    EXPECT_EQ(data.spawns[0].row, 2);
    EXPECT_EQ(data.spawns[1].id, 12);
    EXPECT_EQ(data.spawns[1].column, 3);
    ASSERT_EQ(data.towerSlots.size(), 1u);
    EXPECT_EQ(data.towerSlots[0].column, 1);
    EXPECT_EQ(data.towerSlots[0].row, 1);
    ASSERT_EQ(data.resources.size(), 1u);
    EXPECT_EQ(data.resources[0].id, 3);
    ASSERT_EQ(data.obstacles.size(), 1u);
    EXPECT_EQ(data.obstacles[0].model, "Rock");
    EXPECT_EQ(data.obstacles[0].line, 12);
    // Half a tile is added before scaling: x is (1 + 0.5) * 2 = 3 and z is (2 + 0.5) * 1.5 = 3.75.
    // Height stays 0.
    EXPECT_EQ(data.CellCentre(1, 2), glm::vec3(3.0f, 0.0f, 3.75f));
}

TEST(LevelFileTest, BrokenFilesAreRefusedNamingTheFileAndLine) {
    // The expected text is the beginning of the message, so wording that the JSON library adds
    // after it need not be repeated.
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"{\n  \"Width\": 2,\n  \"Height\": 1\n  \"Map\": [\"B.\"]\n}",
         "Levels/Test.json:4: not valid JSON"},
        {"[1, 2]", "Levels/Test.json:1: the file must hold one JSON object"},
        {"{\"Height\": 1, \"Map\": [\"B\"]}", "Levels/Test.json:1: no \"Width\""},
        {"{\n\"Width\": 0,\n\"Height\": 1,\n\"Map\": [\"\"]}",
         "Levels/Test.json:2: \"Width\" must be a whole number above 0"},
        {"{\"Width\": 1,\n\"Height\": -3,\n\"Map\": [\"B\"]}",
         "Levels/Test.json:2: \"Height\" must be a whole number above 0"},
        {"{\"Width\": 1.5, \"Height\": 1, \"Map\": [\"B\"]}",
         "Levels/Test.json:1: \"Width\" must be a whole number above 0"},
        {"{\"Width\": 1, \"Height\": 1,\n\"TileSize\": [1, 0, 1], \"Map\": [\"B\"]}",
         "Levels/Test.json:2: each number of \"TileSize\" must be above 0"},
        {"{\"Width\": 1, \"Height\": 1,\n\"TileSize\": [1, 1], \"Map\": [\"B\"]}",
         "Levels/Test.json:2: \"TileSize\" must be three numbers"},
        {"{\"Width\": 2, \"Height\": 2,\n\"Map\": [\"B.\"]}",
         "Levels/Test.json:2: \"Map\" has 1 rows, but \"Height\" is 2"},
        {"{\"Width\": 2, \"Height\": 2, \"Map\": [\n\"..\",\n\"B..\"]}",
         "Levels/Test.json:3: this row has 3 cells, but \"Width\" is 2: every marker must lie "
         "inside the grid"},
        {"{\"Width\": 2, \"Height\": 2, \"Map\": [\n\"B.\",\n\".B\"]}",
         "Levels/Test.json:3: a second player base"},
        {"{\"Width\": 2, \"Height\": 1,\n\"Map\": [\"..\"]}", "Levels/Test.json:2: no player base"},
        {"{\"Width\": 2, \"Height\": 2, \"Map\": [\n\"B.\",\n\".q\"]}",
         "Levels/Test.json:3: unknown map symbol \"q\" in column 2; define it in \"Legend\""},
        {"{\"Width\": 2, \"Height\": 1, \"Legend\": {\n\"w\": {\"Obstacle\": \"Wall\"}},\n"
         "\"Map\": [\"Bw\"]}",
         "Levels/Test.json:2: no obstacle model \"Obstacles/Wall\""},
        {"{\"Width\": 2, \"Height\": 1, \"Legend\": {\n\"T\": {\"Spawn\": 2}},\n\"Map\": [\"BT\"]}",
         "Levels/Test.json:2: the legend cannot redefine the built-in symbol \"T\""},
        {"{\"Width\": 2, \"Height\": 1, \"Legend\": {\n\"g\": {\"Resource\": 0}},\n"
         "\"Map\": [\"Bg\"]}",
         "Levels/Test.json:2: the Resource id of \"g\" must be a whole number above 0"},
        {"{\"Width\": 2, \"Height\": 1, \"Legend\": {\n\"gg\": {\"Resource\": 1}},\n"
         "\"Map\": [\"B.\"]}",
         "Levels/Test.json:2: the legend symbol \"gg\" must be one printable ASCII character"},
        {"{\"Width\": 2, \"Height\": 1, \"Legend\": {\n\"g\": {\"Gold\": 1}},\n\"Map\": [\"Bg\"]}",
         "Levels/Test.json:2: the legend entry \"g\" names \"Gold\""},
        {"{\"Width\": 2, \"Height\": 1,\n\"Hieght\": 1, \"Map\": [\"B.\"]}",
         "Levels/Test.json:2: unknown key \"Hieght\""},
        {"{\"Width\": 2, \"Height\": 1}", "Levels/Test.json:1: no \"Map\""},
        {"", "Levels/Test.json:1: not valid JSON"},
        // Too large for any number the reader has: refused, not thrown at start-up.
        {"{\"Width\": 2, \"Height\": 1,\n\"Comment\": 1e999, \"Map\": [\"B.\"]}",
         "Levels/Test.json:2: not valid JSON: number overflow parsing '1e999'"},
        {"{\"Width\": 2, \"Height\": 1, \"Map\": [\"B.\"],\n\"TileSize\": [1, -1e400, 1]}",
         "Levels/Test.json:2: not valid JSON: number overflow"},
    };
    for (const Case& c : cases) {
        const LevelFileResult result = Read(c.text);
        // Must stop the test on a wrong result, because the error is taken out of the variant on
        // the next line.
        ASSERT_TRUE(std::holds_alternative<LevelFileError>(result)) << c.text;
        const std::string text = std::get<LevelFileError>(result).Text();
        // Searching backwards from position 0 can match at the very start alone, which makes this
        // a prefix test.
        EXPECT_EQ(text.rfind(c.expected, 0), 0u) << "got: " << text;
    }
}

TEST(LevelFileTest, ALongMapIsReadInOneWalkAndNamesTheLineOfItsBadRow) {
    // Each row's line is looked up once per map, not found afresh from the top for every row.
    constexpr int kRows = 20000;
    std::string text =
        "{\"Width\": 1, \"Height\": " + std::to_string(kRows) + ", \"Map\": [\n\"B\"";
    // Leaves out the first and last rows, written separately, so that the total matches "Height";
    // otherwise the row count would be a second fault in the file.
    for (int row = 1; row < kRows - 1; ++row)
        text += ",\n\".\"";
    text += ",\n\"q\"]}";
    const LevelFileResult result = Read(text);
    ASSERT_TRUE(std::holds_alternative<LevelFileError>(result));
    EXPECT_EQ(std::get<LevelFileError>(result).Text(),
              "Levels/Test.json:" + std::to_string(kRows + 1) +
                  ": unknown map symbol \"q\" in column 1; define it in \"Legend\"");
}

}  // namespace
}  // namespace content
