// Headless and windowed are the same game: one scripted input, given as pointer presses at
// screen points, goes through each backend's own input path (the headless script, SDL events in
// a window under Xvfb at the fixed step), and the scene digest and the log agree frame by
// frame. Skipped when no window can be opened.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/Content.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/headless/SceneDigest.h"
#include "platform/sdl/SdlBackend.h"
#include "support/TempFolder.h"

namespace platform {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;
// Past the preloader's unloading, a delayed call (frame 68).
constexpr int kFrames = 75;

// A press and its release, at a point in pixels with the origin at the bottom-left.
struct Tap {
    int frame;  // counted from 1; the release comes kHold frames later
    glm::vec2 at;
};
constexpr int kHold = 4;
// Once the level scene is up: the middle of the screen (the level), the bottom middle (where
// the home screen keeps its button) and a corner.
const std::vector<Tap> kTaps = {{20, {320, 180}}, {30, {320, 30}}, {40, {40, 320}}};

// What one run saw at the end of each frame.
struct Recording {
    bool opened = false;
    std::vector<std::string> digests;
    std::vector<std::vector<std::string>> logs;
};

// The frame's log lines, with the levels, in order.
std::vector<std::string> Lines(const LogCapture& p_log, size_t& p_seen) {
    std::vector<std::string> lines;
    for (; p_seen < p_log.Entries().size(); ++p_seen) {
        const LogEntry& entry = p_log.Entries()[p_seen];
        lines.push_back(std::to_string(static_cast<int>(entry.level)) + " " + entry.message);
    }
    return lines;
}

// Plays the script on a fresh game through p_backend; p_feed gives it the frame's input.
template <class Feed>
Recording Play(bool p_headless, Backend& p_backend, Feed&& p_feed) {
    testing_support::TempFolder data;
    EngineOptions options;
    options.assetsRoot = ZD_SOURCE_ASSETS;
    options.dataFolder = data.Path();
    options.headless = p_headless;
    Engine engine(options);
    engine.GetInput().screenWidth = kWidth;
    engine.GetInput().screenHeight = kHeight;
    Recording run;
    LogCapture log;
    if (!p_backend.Open(engine))
        return run;
    run.opened = true;
    EXPECT_EQ(engine.GetInput().screenWidth, kWidth);
    EXPECT_EQ(engine.GetInput().screenHeight, kHeight);
    content::RegisterContent(engine);
    engine.GetScenes().LoadScene(content::kBootScene);
    // Whatever opening the backend logged (the GL driver, the sound device) is its own.
    size_t seen = log.Entries().size();
    for (int frame = 1; frame <= kFrames; ++frame) {
        p_feed(frame);
        if (!p_backend.PumpEvents(engine))
            break;
        engine.Frame(p_backend.FrameSeconds());
        p_backend.Present(engine);
        run.digests.push_back(SceneDigest(engine));
        run.logs.push_back(Lines(log, seen));
    }
    return run;
}

Recording PlayHeadless() {
    std::vector<ScriptedPointerEvent> script;
    // Frame f starts at (f - 1)/60 s.
    auto at = [](int p_frame) { return static_cast<float>(p_frame - 1) / 60.0f; };
    for (const Tap& tap : kTaps) {
        script.push_back({at(tap.frame), ScriptedPointerEvent::Kind::Down, tap.at, 0, 0});
        script.push_back({at(tap.frame + kHold), ScriptedPointerEvent::Kind::Up, tap.at, 0, 0});
    }
    HeadlessBackend backend(script);
    return Play(true, backend, [](int) {});
}

Recording PlayWindowed() {
    SdlBackendOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.hidden = true;  // no focus or pointer-enter events from the window system
    options.vsync = false;
    options.fixedStep = true;
    SdlBackend backend(options);
    auto push = [&](Uint32 p_type, glm::vec2 p_at) {
        SDL_Event event{};
        event.type = p_type;
        event.button.windowID = SDL_GetWindowID(backend.Window());
        event.button.button = SDL_BUTTON_LEFT;
        // Window coordinates count down from the top.
        event.button.x = static_cast<Sint32>(p_at.x);
        event.button.y = static_cast<Sint32>(kHeight - p_at.y);
        event.button.timestamp = SDL_GetTicks();
        SDL_PushEvent(&event);
    };
    return Play(false, backend, [&](int p_frame) {
        for (const Tap& tap : kTaps) {
            if (p_frame == tap.frame)
                push(SDL_MOUSEBUTTONDOWN, tap.at);
            if (p_frame == tap.frame + kHold)
                push(SDL_MOUSEBUTTONUP, tap.at);
        }
    });
}

// The first line where two digests differ, for the failure message.
std::string FirstDifference(const std::string& p_a, const std::string& p_b) {
    size_t start = 0;
    while (true) {
        const size_t endA = p_a.find('\n', start), endB = p_b.find('\n', start);
        const std::string a = p_a.substr(start, endA - start), b = p_b.substr(start, endB - start);
        if (a != b || endA == std::string::npos || endB == std::string::npos)
            return "headless: " + a + "\nwindowed: " + b;
        start = endA + 1;
    }
}

TEST(BackendParityTest, OneScriptGivesTheSameSceneFrameByFrameHeadlessAndWindowed) {
    const Recording headless = PlayHeadless();
    const Recording windowed = PlayWindowed();
    if (!windowed.opened)
        GTEST_SKIP() << "no window can be opened here (no display)";
    ASSERT_EQ(headless.digests.size(), static_cast<size_t>(kFrames));
    ASSERT_EQ(windowed.digests.size(), headless.digests.size());
    for (size_t i = 0; i < headless.digests.size(); ++i) {
        ASSERT_EQ(headless.logs[i], windowed.logs[i]) << "log of frame " << i + 1;
        ASSERT_TRUE(headless.digests[i] == windowed.digests[i])
            << "frame " << i + 1 << ":\n"
            << FirstDifference(headless.digests[i], windowed.digests[i]);
    }
    // The presses went in: the pointer is held between each press and its release.
    for (const Tap& tap : kTaps) {
        const std::string& held = headless.digests[static_cast<size_t>(tap.frame - 1)];
        EXPECT_NE(held.substr(0, held.find('\n')).find(" held"), std::string::npos) << tap.frame;
        const std::string& released = headless.digests[static_cast<size_t>(tap.frame + kHold - 1)];
        EXPECT_EQ(released.substr(0, released.find('\n')).find(" held"), std::string::npos);
    }
}

}  // namespace
}  // namespace platform
