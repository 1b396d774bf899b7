// The game binary writes a screenshot of what it draws (needs a display; Xvfb in ./test.sh).
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

namespace {

bool CanOpenGlWindow() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    SDL_Window* window =
        SDL_CreateWindow("probe", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window)
        return false;
    SDL_DestroyWindow(window);
    return true;
}

// p_arguments are fixed test texts and a temporary path made here, never outside input.
int RunGame(const std::string& p_arguments, std::string& p_output) {
    const std::string command = std::string("'") + ZD_GAME_BINARY + "' " + p_arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    char buffer[4096];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        p_output.append(buffer, n);
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ScreenshotTest, GameWritesTheDrawnFrameAsPng) {
    if (!CanOpenGlWindow())
        GTEST_SKIP() << "no window can be opened here (no display)";
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("zd-shot-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::filesystem::path shot = dir / "shot.png";

    std::string output;
    const int code = RunGame("--screenshot '" + shot.string() + "' --frames 30 --data-dir '" +
                                 (dir / "data").string() + "'",
                             output);
    EXPECT_EQ(code, 0) << output;
    EXPECT_NE(output.find("Screenshot written to"), std::string::npos) << output;

    SDL_Surface* loaded = IMG_Load(shot.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError() << "\n" << output;
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->w, 1280);
    EXPECT_EQ(image->h, 720);
    // A drawn scene, not a window that was only cleared: many distinct colours.
    std::set<std::uint32_t> colours;
    for (int y = 0; y < image->h; y += 4) {
        const auto* row = static_cast<const std::uint8_t*>(image->pixels) + y * image->pitch;
        for (int x = 0; x < image->w; x += 4) {
            const std::uint8_t* p = row + x * 4;
            colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
        }
    }
    EXPECT_GT(colours.size(), 50u);
    SDL_FreeSurface(image);
    std::filesystem::remove_all(dir);
}

}  // namespace
