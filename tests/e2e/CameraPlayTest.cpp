// The level's camera played end to end: the built game run headless, drags and wheel turns
// given as scripted input at screen points, and only the report looked at.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/PlayFixture.h"

namespace {

using nlohmann::json;

class CameraPlayTest : public testing_support::PlayFixture {
protected:
    static bool Shows(const json& p_report, const std::string& p_screen) {
        const json& screens = p_report["screens"];
        return std::find(screens.begin(), screens.end(), p_screen) != screens.end();
    }
    static int OffScreenWarnings(const json& p_report) {
        int count = 0;
        for (const json& warning : p_report["inputWarnings"])
            count += warning["text"].get<std::string>().find("off screen") != std::string::npos;
        return count;
    }
};

TEST_F(CameraPlayTest, ADragOnTheLevelIsNoTapWhereATapOpensTheBlockerMenu) {
    // The player base is framed at the centre of the screen, on free ground.
    json run = Play(1, "0.5 tap-screen 960 540\n", 2.0f);
    EXPECT_TRUE(Shows(run, "BlockerMenu")) << run["screens"];
    for (const char* drag :
         {"0.5 drag 960 540 1200 640 0.15\n", "0.5 drag 960 540 975 540 0.05\n"}) {
        run = Play(1, drag, 2.0f);
        EXPECT_FALSE(Shows(run, "BlockerMenu")) << drag << run["screens"];
        EXPECT_TRUE(run["messages"].empty()) << drag;
        EXPECT_TRUE(run["inputWarnings"].empty()) << drag << run["inputWarnings"];
    }
}

TEST_F(CameraPlayTest, TheWheelZoomsInAndADragBringsAFarCornerBack) {
    // Framed, the whole level is seen; zoomed in on the centre, its bottom-right corner is not.
    const std::string zoom = "0.2 scroll 960 540 12\n";
    json run = Play(1, "0.5 tap 10 0\n", 1.0f);
    EXPECT_EQ(OffScreenWarnings(run), 0) << run["inputWarnings"];
    run = Play(1, zoom + "0.5 tap 10 0\n", 1.0f);
    EXPECT_EQ(OffScreenWarnings(run), 1) << run["inputWarnings"];
    // Dragged up and to the left, the level slides with the pointer and the corner comes in.
    const std::string pan = zoom + "0.5 drag 1500 300 300 900 0.3\n";
    run = Play(1, pan + "1.5 tap 10 0\n2 tap 8 0\n", 3.0f);
    EXPECT_EQ(OffScreenWarnings(run), 0) << run["inputWarnings"];
    // A cell is still reached through the moved camera: free ground offers a blocker.
    EXPECT_TRUE(Shows(run, "BlockerMenu")) << run["screens"];

    // Recorded and replayed, the same input gives the same game.
    const std::filesystem::path recording = folder.Path() / "recorded.txt";
    run = Play(1, pan + "1.5 tap 10 0\n2 tap 8 0\n", 3.0f,
               "--record " + testing_support::Quoted(recording.string()));
    const std::string recorded = testing_support::ReadFile(recording);
    EXPECT_NE(recorded.find(" scroll 960 540 12"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find(" drag 1500 300 300"), std::string::npos) << recorded;
    const json replay = Play(1, recorded, 3.0f);
    EXPECT_EQ(replay["screens"], run["screens"]);
    EXPECT_EQ(replay["characters"], run["characters"]);
    EXPECT_TRUE(replay["inputWarnings"].empty()) << replay["inputWarnings"];
}

}  // namespace
