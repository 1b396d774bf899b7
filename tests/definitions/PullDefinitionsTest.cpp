// The pull's pieces that need no server: which sheets it pulls, and writing a set all or none.
#include "definitions/PullDefinitions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "support/Files.h"
#include "support/TempFolder.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::TempFolder;
using testing_support::WriteFile;

// Maps each name in the folder to its text, so two states of a folder can be compared whole and a
// leftover temporary file shows as an extra entry. Subfolders are marked but not entered.
std::map<std::string, std::string> Contents(const fs::path& p_folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(p_folder))
        files[entry.path().filename().string()] =
            entry.is_directory() ? "<folder>" : ReadFile(entry.path());
    return files;
}

TEST(PullDefinitionsWriteTest, TheElevenShippedTablesArePulledButNotTheNameWithoutATable) {
    const std::vector<std::string> sheets = SheetsToPull();
    // Comparing vectors fixes the order of the sheets as well as their names.
    EXPECT_EQ(sheets, (std::vector<std::string>{"Tower", "Character", "Chests", "CoinsPacks",
                                                "EnemyGroup", "Level", "EnemyWave", "Enemy",
                                                "Blockers", "Resource", "Cards"}));
}

TEST(PullDefinitionsWriteTest, ASetIsWrittenWholeOverTheOldFiles) {
    TempFolder folder;
    WriteFile(folder.Path() / "A.csv", "old a");
    // An empty string means success; otherwise the result is the error text. One file replaces an
    // old one and the other is new, so both ways of writing are covered.
    EXPECT_EQ(WriteAllOrNothing(folder.Path(), {{"A.csv", "new a"}, {"B.csv", "new b\r\n"}}), "");
    EXPECT_EQ(Contents(folder.Path()),
              (std::map<std::string, std::string>{{"A.csv", "new a"}, {"B.csv", "new b\r\n"}}))
        << "no temporary or kept file is left";
    // Neither "new" nor "deeper" exists yet, so the call has to create the missing parent folders
    // too.
    EXPECT_EQ(WriteAllOrNothing(folder.Path() / "new" / "deeper", {{"A.csv", "a"}}), "");
    EXPECT_EQ(ReadFile(folder.Path() / "new" / "deeper" / "A.csv"), "a");
}

TEST(PullDefinitionsWriteTest, AFileThatCannotBeReplacedLeavesEveryFileAsItWas) {
    TempFolder folder;
    WriteFile(folder.Path() / "A.csv", "old a");
    // The blocked name stands between A.csv and C.csv in the set. If A.csv has been replaced by
    // the time B.csv fails, its old text must be put back.
    fs::create_directories(folder.Path() / "B.csv" / "inside");  // cannot become a file
    WriteFile(folder.Path() / "C.csv", "old c");
    const auto before = Contents(folder.Path());
    const std::string error = WriteAllOrNothing(
        folder.Path(), {{"A.csv", "new a"}, {"B.csv", "new b"}, {"C.csv", "new c"}});
    EXPECT_NE(error.find("B.csv"), std::string::npos) << error;
    EXPECT_EQ(Contents(folder.Path()), before);

    // The same when the folder holds nothing of the set yet: nothing new stays behind.
    TempFolder fresh;
    // A.csv has no old version here, so undoing the write means that the file must be gone, not
    // restored.
    fs::create_directories(fresh.Path() / "B.csv" / "inside");
    EXPECT_NE(WriteAllOrNothing(fresh.Path(), {{"A.csv", "new a"}, {"B.csv", "new b"}}), "");
    EXPECT_EQ(Contents(fresh.Path()), (std::map<std::string, std::string>{{"B.csv", "<folder>"}}));
}

}  // namespace
}  // namespace game
