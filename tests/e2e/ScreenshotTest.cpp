// The game binary writes a screenshot of what it draws (needs a display; Xvfb in ./test.sh).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "support/GameRun.h"
#include "support/Screenshots.h"

namespace {

using testing_support::GameRun;
using testing_support::Quoted;

// Runs the built game in a window for 30 frames, has it save a screenshot, then loads the PNG and
// checks its size and how many distinct colours it holds. Where no OpenGL window can be opened the
// test is skipped rather than failed. The picture and the player files go into one temporary
// folder named after the process id.
TEST(ScreenshotTest, GameWritesTheDrawnFrameAsPng) {
    if (!testing_support::CanOpenGlWindow())
        GTEST_SKIP() << "no window can be opened here (no display)";
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("zd-shot-" + std::to_string(getpid()));
    // A process id can come round again, and a test that stopped at the ASSERT below leaves its
    // folder behind, so an old shot.png could pass for the new one.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::filesystem::path shot = dir / "shot.png";

    const GameRun run =
        testing_support::RunGame("--screenshot " + Quoted(shot.string()) +
                                 " --frames 30 --data-dir " + Quoted((dir / "data").string()));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Screenshot written to"), std::string::npos) << run.output;

    SDL_Surface* image = testing_support::LoadRgba(shot);
    ASSERT_NE(image, nullptr) << IMG_GetError() << "\n" << run.output;
    EXPECT_EQ(image->w, 1280);
    EXPECT_EQ(image->h, 720);
    // A drawn scene, not a window that was only cleared: many distinct colours.
    std::set<std::uint32_t> colours;
    // Every fourth pixel each way is enough: 320 x 180 samples of a 1280x720 picture.
    for (int y = 0; y < image->h; y += 4) {
        for (int x = 0; x < image->w; x += 4) {
            const std::uint8_t* p = testing_support::PixelAt(image, x, y);
            colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
        }
    }
    EXPECT_GT(colours.size(), 50u);
    SDL_FreeSurface(image);
    std::filesystem::remove_all(dir);
}

}  // namespace
