// Random play from the command line: it tours every level and then goes from the home screen
// into the levels at random, samples the resident memory every game minute, and what it did
// replays to the same game, from the recording and from its log alike, so a fault the soak
// finds can be played again.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/Files.h"
#include "support/GameRun.h"
#include "support/TempFolder.h"

namespace {

using nlohmann::json;
using testing_support::Quoted;
using testing_support::ReadFile;
using testing_support::RunGame;
using testing_support::WriteFile;

constexpr const char* kSeconds = "90";

class RandomPlayTest : public testing::Test {
protected:
    // A headless run from a fresh copy of the starting player files, and its report.
    json Run(const std::string& p_arguments, const std::string& p_name) {
        const std::filesystem::path data = folder.Path() / ("data-" + p_name);
        std::filesystem::create_directories(data);
        // Every level unlocked, so random play can reach them all.
        WriteFile(data / "Level", R"({"CurrentLevel":11})");
        const std::filesystem::path report = folder.Path() / (p_name + ".json");
        last = RunGame("--headless --seed 3 --seconds " + std::string(kSeconds) + " --report " +
                       Quoted(report.string()) + " --data-dir " + Quoted(data.string()) + " " +
                       p_arguments);
        EXPECT_EQ(last.exitCode, 0) << last.output;
        const std::string text = ReadFile(report);
        json parsed = text.empty() ? json() : json::parse(text);
        // Warnings name lines of their input, which the sources number differently; a chest's
        // cooldown counts wall-clock time.
        parsed.erase("inputWarnings");
        parsed.erase("chests");
        return parsed;
    }
    // The events random play logged, as an input file.
    static std::string Journal(const std::string& p_output) {
        std::istringstream lines(p_output);
        std::string text = "# logged\n";
        const std::string mark = "[info] Random input: ";
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind(mark, 0) == 0)
                text += line.substr(mark.size()) + "\n";
        }
        return text;
    }

    testing_support::TempFolder folder;
    testing_support::GameRun last;
};

TEST_F(RandomPlayTest, RandomPlayGoesIntoLevelsAndReplaysToTheSameGame) {
    const std::filesystem::path record = folder.Path() / "record.txt";
    const json played = Run("--random-input 21 --record " + Quoted(record.string()), "random");
    const std::string output = last.output;
    // It opens with a tour of every level, then plays at random.
    for (int level = 1; level <= 11; ++level) {
        EXPECT_NE(output.find("Random play in level " + std::to_string(level) + "\n"),
                  std::string::npos)
            << level;
    }
    EXPECT_NE(output.find("Random play toured levels 1 to 11"), std::string::npos) << output;
    EXPECT_NE(output.find("Resident memory at game minute 1: "), std::string::npos) << output;
    EXPECT_EQ(output.find("Resident memory at game minute 1: unknown"), std::string::npos);
    ASSERT_FALSE(played.is_null());
    EXPECT_GT(played["frames"].get<int>(), 0);

    const std::string journal = Journal(output);
    EXPECT_GT(std::count(journal.begin(), journal.end(), '\n'), 30) << "a player's pace";
    WriteFile(folder.Path() / "journal.txt", journal);

    EXPECT_EQ(Run("--input " + Quoted(record.string()), "recorded"), played);
    EXPECT_EQ(Run("--input " + Quoted((folder.Path() / "journal.txt").string()), "journal"),
              played);
}

TEST_F(RandomPlayTest, TheCommandLineRefusesWhatRandomPlayCannotGoWith) {
    struct Case {
        const char* arguments;
        const char* message;
    };
    const Case cases[] = {
        {"--headless --random-input 1 --level 2 --seconds 1", "--random-input goes with"},
        {"--headless --random-input 1 --bot --seconds 1", "--random-input goes with"},
        {"--headless --random-input 1 --input x.txt --seconds 1", "--random-input goes with"},
        {"--headless --random-input 1", "needs --seconds or --frames"},
        {"--headless --random-input -4 --seconds 1", "--random-input needs a seed"},
        {"--headless --random-input many --seconds 1", "--random-input needs a seed"},
    };
    for (const Case& c : cases) {
        const testing_support::GameRun run = RunGame(std::string(c.arguments) + " --data-dir " +
                                                     Quoted((folder.Path() / "refused").string()));
        EXPECT_EQ(run.exitCode, 2) << c.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.arguments << "\n"
                                                                 << run.output;
    }
}

}  // namespace
