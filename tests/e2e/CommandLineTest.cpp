// Runs the built game binary as a user would.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Starts the game through the shell, collects what it prints and judges it by exit code and text:
// 0 for success, 1 for a failed boot, 2 for a refused command line. The fixture gives each test a
// data folder path of its own, which a test passes on when the run needs one. The code stays -1
// until a normal exit is seen.
struct GameRun {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

// p_arguments are fixed test texts, never outside input.
GameRun RunGame(const std::string& p_arguments) {
    // Only the binary's path is quoted. The shell splits the arguments, so "--frames many" arrives
    // as two words, and a path inside them needs its own quotes.
    const std::string command = std::string("'") + ZD_GAME_BINARY + "' " + p_arguments + " 2>&1";
    GameRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    size_t n = 0;
    // Reads to the end of the output before pclose, as a game facing a full pipe would block. The
    // buffer has no terminating zero, hence the append by length.
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.output.append(buffer, n);
    const int status = pclose(pipe);
    // pclose returns a wait status, not the exit code: on Linux an exit with 2 arrives as 512, and
    // WEXITSTATUS turns it back into 2.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Process id and test name together keep tests running side by side apart. The folder is
        // cleared but not created, because the first test checks that the game makes it.
        dataDir = std::filesystem::temp_directory_path() /
                  ("zd-e2e-" + std::to_string(::getpid()) + "-" + info->name());
        std::filesystem::remove_all(dataDir);
    }
    void TearDown() override { std::filesystem::remove_all(dataDir); }
    std::filesystem::path dataDir;
};

TEST_F(CommandLineTest, HeadlessBootRunsItsFramesAndExitsCleanly) {
    const GameRun run = RunGame("--headless --frames 120 --data-dir '" + dataDir.string() + "'");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Initializing AppController. "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Scene loaded: LevelScene"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Scene unloaded: PreloaderScene"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Initialization failed: "), std::string::npos) << run.output;
    EXPECT_TRUE(std::filesystem::is_directory(dataDir)) << "the data folder is created";
}

TEST_F(CommandLineTest, AFailedBootExitsWithOneAndSaysWhy) {
    std::filesystem::create_directories(dataDir);
    // The temporary stream closes at the end of this statement, so the cut-off text is on disk
    // before the game starts. It would not create the folder itself, hence the line above.
    std::ofstream(dataDir / "Level") << "{\"CurrentLevel\":";  // a player file cut short
    const GameRun run = RunGame("--headless --frames 120 --data-dir '" + dataDir.string() + "'");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("Initialization failed: "), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Scene loaded: LevelScene"), std::string::npos) << run.output;
}

TEST_F(CommandLineTest, BadCommandLinesPrintTheUsageAndExitWithTwo) {
    // In turn: an unknown option, a missing value, a word for a number, a negative seed, and a
    // missing value after a valid option.
    for (const char* arguments :
         {"--bogus", "--frames", "--frames many", "--seed -3", "--headless --data-dir"}) {
        const GameRun run = RunGame(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments << "\n" << run.output;
        EXPECT_NE(run.output.find("usage: zombie-defense"), std::string::npos) << arguments;
    }
}

TEST_F(CommandLineTest, HelpPrintsTheUsageAndSucceeds) {
    const GameRun run = RunGame("--help");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.output.find("usage: zombie-defense"), std::string::npos);
    EXPECT_NE(run.output.find("--data-dir"), std::string::npos);
}

TEST_F(CommandLineTest, AMissingAssetsFolderIsRefused) {
    // Nothing has created dataDir at this point, so the "none" folder inside it cannot exist.
    const GameRun run = RunGame("--headless --frames 1 --assets '" + (dataDir / "none").string() +
                                "' --data-dir '" + dataDir.string() + "'");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("Assets folder not found"), std::string::npos) << run.output;
}

}  // namespace
