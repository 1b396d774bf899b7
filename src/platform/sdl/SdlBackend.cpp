/*
 * Owns the window, the GL context and the renderer, and drives the outer side of the game loop:
 * events in, frame length, finished frame out. Open must succeed first; after that each round is
 * PumpEvents, FrameSeconds, the engine's frame, then Present. _drawable, refreshed on every size
 * change, is the one size that Input, pointer conversion and pixel readback share. Close events, a
 * taken screenshot and the frame limit all end the run through _quit, which PumpEvents reports to
 * the caller.
 */
#include "platform/sdl/SdlBackend.h"
#include "platform/audio/AudioBackend.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstring>

#include "platform/ApplicationState.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/render/SpriteLoader.h"
#include "platform/render/gl/GlApi.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/RenderService.h"

namespace platform {
namespace {

// 0 left, 1 right, 2 middle, as the camera rigs number them.
int PointerButton(Uint8 p_sdlButton) {
    switch (p_sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            // The extra buttons move down by one, so SDL's X1 (4) becomes 3 and X2 (5) becomes 4.
            // Numbers above 8 give -1, which PumpEvents drops.
            return p_sdlButton <= 8 ? p_sdlButton - 1 : -1;
    }
}

}  // namespace

// A screenshot path forces fixed steps even when the option is off, so _fixedStep is what the
// other methods test, not _options.fixedStep.
SdlBackend::SdlBackend(SdlBackendOptions p_options)
    : _options(std::move(p_options)),
      _fixedStep(_options.fixedStep || !_options.screenshotPath.empty()) {}

SdlBackend::~SdlBackend() {
    // The renderer's GL objects go while their context is still current.
    if (_context)
        SDL_GL_MakeCurrent(_window, _context);
    // This is the lasting owner, so the renderer is destroyed here, before its context.
    // RenderService holds it weakly, and its OnDraw does nothing from now on.
    _renderer.reset();
    if (_context)
        SDL_GL_DeleteContext(_context);
    if (_window)
        SDL_DestroyWindow(_window);
    // SDL's video subsystem stays up until the process ends. Quitting it unloads the X11 and GL
    // libraries SDL opened, and the leak checker then cannot attribute what those libraries
    // left behind (it would report leaks from an unknown module).
}

bool SdlBackend::Open(Engine& p_engine) {
    // A second call succeeds without doing anything: no services are installed again, not even for
    // a different engine.
    if (_window)
        return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("Cannot start SDL video: ") + SDL_GetError());
        return false;
    }
    // Touches arrive as finger events; the mouse events SDL makes from them are ignored below.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");

#if defined(__ANDROID__)
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
    // The attributes have to be set before SDL_CreateWindow and SDL_GL_CreateContext, which read
    // them; setting them later does not change an existing window.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= _options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    _window =
        SDL_CreateWindow(_options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(1, _options.width), std::max(1, _options.height), flags);
    if (!_window) {
        Log::Error(std::string("Cannot open a window: ") + SDL_GetError());
        return false;
    }
    _context = SDL_GL_CreateContext(_window);
    if (!_context) {
        Log::Error(std::string("Cannot create an OpenGL 3.3 context: ") + SDL_GetError());
        // The window goes too, so a non-null _window implies a context. The other methods rely on
        // that and test only _window.
        SDL_DestroyWindow(_window);
        _window = nullptr;
        return false;
    }
    SDL_GL_MakeCurrent(_window, _context);
    // True only when vsync was asked for and the driver accepted it; otherwise Present does the
    // pacing itself.
    _vsyncActive = _options.vsync && SDL_GL_SetSwapInterval(1) == 0;
    // SDL reports a rate of 0 when it is unknown; _refreshRate then keeps its default of 60, and
    // Present can divide by it.
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(_window), &mode) == 0 &&
        mode.refresh_rate > 0)
        _refreshRate = mode.refresh_rate;
    Log::Info(std::string("OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) +
              " on " + reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

    // Sets _drawable and Input's size before the renderer is built and any frame is drawn.
    UpdateScreenSize(p_engine);
    _renderer = std::make_shared<gl::GlRenderer>(p_engine);
    if (!_renderer->IsReady())
        Log::Error("The renderer could not build its shaders; frames will be blank");
    p_engine.InstallService<gl::RenderService>(
        std::make_unique<gl::RenderService>(p_engine, _renderer));
    AudioBackend::Install(p_engine, true);
    // The worker hands a picture back in whichever frame it finishes, and that frame differs
    // from run to run; a fixed-step run decodes at the call, as headless does, so that a picture
    // arrives in the same frame every time.
    if (_fixedStep)
        p_engine.Service<SpriteLoader>().SetThreaded(false);
    // Both clocks start after the slow setup, so its time is not counted as part of a frame.
    _lastCounter = SDL_GetPerformanceCounter();
    _lastPresent = _lastCounter;
    return true;
}

void SdlBackend::UpdateScreenSize(Engine& p_engine) {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    // On a high-DPI display this can be larger than the window size. The floor of 1 keeps a zero
    // size away from Input and ReadPixels.
    _drawable = {std::max(1, w), std::max(1, h)};
    p_engine.GetInput().screenWidth = _drawable.x;
    p_engine.GetInput().screenHeight = _drawable.y;
}

glm::vec2 SdlBackend::ToInputPosition(float p_windowX, float p_windowY) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(_window, &ww, &wh);
    // Scales window units to drawable pixels, then flips y. With a 1280x720 window on a 2560x1440
    // drawable both scales are 2, so (100, 50) becomes (200, 1440 - 100) = (200, 1340).
    const float sx = static_cast<float>(_drawable.x) / std::max(1, ww);
    const float sy = static_cast<float>(_drawable.y) / std::max(1, wh);
    return {p_windowX * sx, static_cast<float>(_drawable.y) - p_windowY * sy};
}

bool SdlBackend::PumpEvents(Engine& p_engine) {
    if (!_window || _quit)
        return false;
    Input& input = p_engine.GetInput();
    SDL_Event event;
    // The queue is drained even after a quit event, so the rest of this batch still reaches Input.
    // Later calls return at the top without polling.
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                _quit = true;
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    UpdateScreenSize(p_engine);
                else if (event.window.event == SDL_WINDOWEVENT_CLOSE)
                    _quit = true;
                else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                    p_engine.Service<ApplicationState>().SetFocused(false);
                else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                    p_engine.Service<ApplicationState>().SetFocused(true);
                break;
            // On a phone the process may be killed any time after this.
            case SDL_APP_WILLENTERBACKGROUND:
                p_engine.Service<ApplicationState>().SetPaused(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                p_engine.Service<ApplicationState>().SetPaused(false);
                break;
            // Motion made from a touch is skipped because the finger cases below already deliver
            // that touch.
            case SDL_MOUSEMOTION:
                if (event.motion.which != SDL_TOUCH_MOUSEID)
                    input.PointerMove(ToInputPosition(event.motion.x, event.motion.y));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (event.button.which == SDL_TOUCH_MOUSEID)
                    break;
                const int button = PointerButton(event.button.button);
                if (button < 0)
                    break;
                // Moved before the press or release, so the button acts where the click happened
                // even if no motion event came first.
                input.PointerMove(ToInputPosition(event.button.x, event.button.y));
                if (event.type == SDL_MOUSEBUTTONDOWN)
                    input.PointerDown(button);
                else
                    input.PointerUp(button);
                break;
            }
            case SDL_MOUSEWHEEL: {
                // preciseY keeps the fractions that touchpads send. Flipped (natural) scrolling
                // arrives with the opposite sign and is negated back, so positive means the same
                // on every setup.
                float delta = event.wheel.preciseY;
                if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
                    delta = -delta;
                input.Scroll(delta);
                break;
            }
            // Finger positions are fractions of the window with y downwards, so they are scaled by
            // _drawable directly instead of going through ToInputPosition. On a 1280x720 drawable
            // (0.25, 0.25) becomes (320, 540).
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Every finger is kept; the first one down drives the pointer (Input).
                const glm::vec2 at{event.tfinger.x * _drawable.x,
                                   (1.0f - event.tfinger.y) * _drawable.y};
                const auto finger = static_cast<std::int64_t>(event.tfinger.fingerId);
                if (event.type == SDL_FINGERDOWN)
                    input.TouchDown(finger, at);
                else if (event.type == SDL_FINGERUP)
                    input.TouchUp(finger, at);
                else
                    input.TouchMove(finger, at);
                break;
            }
            // Auto-repeat is filtered out, so a held key gives one KeyDown until it is released.
            case SDL_KEYDOWN:
                if (!event.key.repeat)
                    input.KeyDown(event.key.keysym.sym);
                break;
            case SDL_KEYUP:
                input.KeyUp(event.key.keysym.sym);
                break;
            default:
                break;
        }
    }
    return !_quit;
}

float SdlBackend::FrameSeconds() {
    const std::uint64_t now = SDL_GetPerformanceCounter();
    const double seconds = static_cast<double>(now - _lastCounter) /
                           static_cast<double>(SDL_GetPerformanceFrequency());
    _lastCounter = now;
    // Until the first Present there is no earlier frame to measure, so the first step is 1/60 s in
    // every mode. The counter above moves on regardless, which keeps loading time out of the
    // second frame.
    if (_fixedStep || _framesPresented == 0)
        return kFixedFrameSeconds;
    // The measured length is where a windowed run parts from a headless one: frames last as
    // long as this machine took, so the frame in which a countdown ends, a delayed call's step
    // falls or a press lands varies between runs. Capped: a stalled frame must not move units
    // through walls.
    return std::clamp(static_cast<float>(seconds), 0.0f, kMaxFrameSeconds);
}

// Without a window the result is an empty 0x0 image, which SavePng turns down. It has to run
// before the buffers are swapped, as the back buffer's content is undefined afterwards.
Image SdlBackend::ReadPixels() const {
    Image image;
    if (!_window)
        return image;
    image.width = _drawable.x;
    image.height = _drawable.y;
    std::vector<std::uint8_t> raw(static_cast<size_t>(image.width) * image.height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    // GL reads bottom row first.
    image.pixels.resize(raw.size());
    const size_t row = static_cast<size_t>(image.width) * 4;
    // For a height of 720, output row 0 is copied from GL row 719 and output row 719 from GL row
    // 0.
    for (int y = 0; y < image.height; ++y) {
        std::memcpy(&image.pixels[y * row], &raw[(image.height - 1 - y) * row], row);
    }
    // The framebuffer's alpha is whatever blending left there and would make parts of the PNG
    // see-through, so every fourth byte is made opaque.
    for (size_t i = 3; i < image.pixels.size(); i += 4)
        image.pixels[i] = 255;
    return image;
}

bool SdlBackend::SavePng(const Image& p_image, const std::filesystem::path& p_path) {
    if (p_image.width <= 0 || p_image.height <= 0)
        return false;
    // The surface borrows the image's memory instead of copying it, so p_image must outlive it and
    // hold width * height * 4 bytes. Saving only reads the pixels, which is why the const_cast is
    // acceptable.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(p_image.pixels.data()), p_image.width, p_image.height, 32,
        p_image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Error(std::string("Cannot make the screenshot surface: ") + SDL_GetError());
        return false;
    }
    const bool ok = IMG_SavePNG(surface, p_path.string().c_str()) == 0;
    if (!ok)
        Log::Error("Cannot write screenshot " + p_path.string() + ": " + IMG_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

void SdlBackend::Present(Engine& /*p_engine*/) {
    if (!_window)
        return;
    // Counted before the tests below, so the first frame is number 1 and a value of 60 means the
    // 60th call.
    ++_framesPresented;
    if (!_options.screenshotPath.empty() && _framesPresented >= _options.screenshotFrames) {
        if (SavePng(ReadPixels(), _options.screenshotPath)) {
            Log::Info("Screenshot written to " + _options.screenshotPath.string());
        } else {
            // A failed write still ends the run; the caller learns of it only through ExitCode.
            _exitCode = 1;
        }
        _quit = true;
    }
    if (_options.maxFrames > 0 && _framesPresented >= _options.maxFrames)
        _quit = true;
    SDL_GL_SwapWindow(_window);
    if (!_vsyncActive && _options.screenshotPath.empty()) {
        // No vsync: pace to the display's rate instead of spinning.
        const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
        const double elapsed =
            static_cast<double>(SDL_GetPerformanceCounter() - _lastPresent) / frequency;
        // At 60 Hz the budget is 16.67 ms; a frame that took 10 ms waits 6 ms, since the cast
        // drops the fraction. Screenshot runs skip the wait because their game time does not
        // follow the clock.
        const double budget = 1.0 / _refreshRate;
        if (elapsed < budget)
            SDL_Delay(static_cast<Uint32>((budget - elapsed) * 1000.0));
    }
    // Taken after the swap and the wait, so the next elapsed time starts from the moment this
    // frame was done.
    _lastPresent = SDL_GetPerformanceCounter();
}

}  // namespace platform
