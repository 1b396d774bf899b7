#pragma once
// A real window (Xvfb under ./test.sh) that runs an engine until its backend has written one
// screenshot, for tests that check the pixels drawn. With ZD_SCREENSHOT_DIR set, the picture is
// kept there for a person to look at; otherwise it is removed with the window.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "platform/Engine.h"
#include "platform/sdl/SdlBackend.h"
#include "support/Screenshots.h"

namespace testing_support {

class WindowedShot {
public:
    ~WindowedShot() {
        backend.reset();
        std::error_code ignored;
        if (!_keep)
            std::filesystem::remove(_shot, ignored);
    }

    // Opens the window on p_engine; p_options' screenshot path is chosen here: p_keptName in
    // ZD_SCREENSHOT_DIR, or a file of this process named after p_tempPrefix. False when no
    // window can be opened here.
    bool Open(platform::Engine& p_engine, platform::SdlBackendOptions p_options,
              const std::string& p_keptName, const std::string& p_tempPrefix) {
        const char* keepIn = std::getenv("ZD_SCREENSHOT_DIR");
        _keep = keepIn && *keepIn;
        _shot = _keep ? std::filesystem::path(keepIn) / p_keptName
                      : std::filesystem::temp_directory_path() /
                            (p_tempPrefix + std::to_string(getpid()) + ".png");
        p_options.screenshotPath = _shot;
        backend = std::make_unique<platform::SdlBackend>(p_options);
        return backend->Open(p_engine);
    }

    // Runs the frame loop until the backend has written its screenshot, then loads it as RGBA8
    // (null when it was not written). The caller frees it with SDL_FreeSurface.
    SDL_Surface* RunAndLoad(platform::Engine& p_engine) {
        while (backend->PumpEvents(p_engine)) {
            p_engine.Frame(backend->FrameSeconds());
            backend->Present(p_engine);
        }
        EXPECT_EQ(backend->ExitCode(), 0);
        return LoadRgba(_shot);
    }

    std::unique_ptr<platform::SdlBackend> backend;

private:
    std::filesystem::path _shot;
    bool _keep = false;
};

}  // namespace testing_support
