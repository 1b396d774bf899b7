#pragma once
// The window backend: an SDL2 window with an OpenGL 3.3 core context (shaders kept to the
// GLES 3.0 subset), events fed to Input, the GL renderer installed as the engine's draw step,
// measured frame times, and screenshots.
//
// Use from main:
//   platform::SdlBackendOptions options;
//   options.screenshotPath = "shot.png";   // optional: --screenshot FILE
//   options.screenshotFrames = 60;         //           --frames N
//   platform::SdlBackend backend(options);
//   if (!backend.Open(engine)) return 1;   // engine built with EngineOptions::headless = false
//   while (backend.PumpEvents(engine)) {
//       engine.Frame(backend.FrameSeconds());
//       backend.Present(engine);
//   }
//   return backend.ExitCode();
//
// Input: pointer positions in drawable pixels with the origin at the bottom-left; mouse buttons
// 0 left, 1 right, 2 middle; every finger is kept in Input's touches and the first one down
// drives button 0 until it lifts (SDL's mouse events made from touches are dropped); the wheel in
// notches, positive away from the user; keys as SDL key codes (SDLK_*). A resize updates Input's
// screen size; closing the window ends the loop.
//
// With a screenshot path, frame N (counted from 1) is read back before it is shown, written as
// PNG, and the next PumpEvents returns false. Screenshot runs step as fixedStep does, so the
// picture does not depend on the machine's speed.
//
// With fixedStep (--fixed-step) the window plays the headless game: every frame lasts exactly
// 1/60 s of game time however long it really took, and pictures decode at the call instead of
// on the sprite worker thread, so the same input gives the same scene frame by frame.
#include <SDL.h>
#include <glm/glm.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/Backend.h"

namespace platform {

namespace gl {
class GlRenderer;
}

struct SdlBackendOptions {
    std::string title = "Zombie Defense";
    int width = 1280;
    int height = 720;
    bool vsync = true;
    bool hidden = false;                   // no visible window (tests)
    std::filesystem::path screenshotPath;  // empty: no screenshot
    int screenshotFrames = 60;             // the frame to capture, counted from 1
    int maxFrames = 0;                     // quit after this many frames; 0 runs until closed
    bool fixedStep = false;                // 1/60 s frames and pictures decoded at the call
};

// Pixels read back from the window, rows top to bottom, RGBA8.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    // (x, y) with y counted from the top row.
    const std::uint8_t* At(int p_x, int p_y) const { return &pixels[(p_y * width + p_x) * 4]; }
};

class SdlBackend : public Backend {
public:
    explicit SdlBackend(SdlBackendOptions p_options = {});
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // Opens the window and GL context, sets Input's screen size, and installs the renderer as
    // the engine's draw step. False (and a logged error) when no window can be opened.
    bool Open(Engine& p_engine) override;
    bool PumpEvents(Engine& p_engine) override;
    float FrameSeconds() override;
    void Present(Engine& p_engine) override;

    // 0 on a normal quit; 1 when a requested screenshot could not be written.
    int ExitCode() const { return _exitCode; }
    // Reads the frame drawn so far (call between Engine::Frame and Present).
    Image ReadPixels() const;
    static bool SavePng(const Image& p_image, const std::filesystem::path& p_path);

    // The renderer, once open (for SetUiSource); null before.
    gl::GlRenderer* Renderer() const { return _renderer.get(); }
    SDL_Window* Window() const { return _window; }

    static constexpr float kMaxFrameSeconds = 0.1f;
    static constexpr float kFixedFrameSeconds = 1.0f / 60.0f;

private:
    void UpdateScreenSize(Engine& p_engine);
    glm::vec2 ToInputPosition(float p_windowX, float p_windowY) const;

    SdlBackendOptions _options;
    bool _fixedStep = false;  // fixedStep, or a screenshot run
    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
    std::shared_ptr<gl::GlRenderer> _renderer;
    std::uint64_t _lastCounter = 0;
    std::uint64_t _lastPresent = 0;
    int _framesPresented = 0;
    int _refreshRate = 60;
    bool _vsyncActive = false;
    bool _quit = false;
    int _exitCode = 0;
    glm::ivec2 _drawable{0};
};

}  // namespace platform
