#pragma once
// A fixture for end-to-end tests that run the game to a screenshot and read it back; skipped
// where no window can be opened.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/Files.h"
#include "support/GameRun.h"
#include "support/Screenshots.h"
#include "support/TempFolder.h"

namespace testing_support {

class GameShotTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!CanOpenGlWindow())
            GTEST_SKIP() << "no window can be opened here (no display)";
    }

    // A screenshot p_name.png after p_frames frames of the game run with p_arguments and, when
    // given, the input p_input, on fresh player data (kept in ZD_SCREENSHOT_DIR when it is set,
    // to be looked at).
    std::filesystem::path Shoot(const std::string& p_name, const std::string& p_arguments,
                                int p_frames, const std::string& p_input = "") {
        const std::filesystem::path shot = folder.Path() / (p_name + ".png");
        std::string arguments = p_arguments + " --screenshot " + Quoted(shot.string()) +
                                " --frames " + std::to_string(p_frames) + " --data-dir " +
                                Quoted((folder.Path() / "data").string());
        if (!p_input.empty()) {
            const std::filesystem::path input = folder.Path() / (p_name + ".txt");
            WriteFile(input, p_input);
            arguments += " --input " + Quoted(input.string());
        }
        std::filesystem::remove_all(folder.Path() / "data");
        const GameRun run = RunGame(arguments);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("Screenshot written to"), std::string::npos) << run.output;
        if (const char* keep = std::getenv("ZD_SCREENSHOT_DIR"))
            std::filesystem::copy_file(shot, std::filesystem::path(keep) / shot.filename(),
                                       std::filesystem::copy_options::overwrite_existing);
        return shot;
    }

    TempFolder folder;
};

}  // namespace testing_support
