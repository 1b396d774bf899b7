// zombie-defense: command line, backend choice and the frame loop.
#include <SDL.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "app/AppController.h"
#include "content/Content.h"
#include "content/LevelCheck.h"
#include "content/PreloaderScene.h"
#include "definitions/AssetCheck.h"
#include "definitions/PullDefinitions.h"
#include "definitions/SheetCheck.h"
#include "platform/Backend.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/headless/HeadlessBackend.h"

#include "bot/BotPlay.h"
#include "bot/Simulation.h"
#include "platform/sdl/SdlBackend.h"
#include "play/PlayOptions.h"
#include "play/RandomPlayer.h"
#include "play/ScriptedPlay.h"
#include "ui/StartupFailure.h"

namespace {

// Goes to stdout for --help and to stderr after a bad command line. The text is kept by hand, so a
// changed option or default has to be changed here too.
constexpr const char* kUsage =
    "usage: zombie-defense [--headless] [--frames N] [--data-dir DIR] [--assets DIR] [--seed N]\n"
    "                      [--screenshot FILE] [--fixed-step] [--check-assets [DIR]]\n"
    "                      [--pull-definitions DIR] [--level N] [--input FILE] [--record FILE]\n"
    "                      [--seconds S] [--report FILE] [--window WxH] [--bot]\n"
    "                      [--random-input SEED] [--help]\n"
    "       zombie-defense --simulate [--levels 1-11] [--tiers 0-4] [--seeds N] [--jobs N]\n"
    "                      [--out DIR]\n"
    "  --headless         no window and no sound; every frame lasts 1/60 s\n"
    "  --frames N         run N frames, then exit\n"
    "  --data-dir DIR     keep player files in DIR instead of the user's data folder\n"
    "  --assets DIR       read assets from DIR (default: assets/ beside the program)\n"
    "  --seed N           seed of the random source\n"
    "  --screenshot FILE  write the last frame drawn to FILE (window backend)\n"
    "  --fixed-step       window backend: every frame lasts 1/60 s, as headless, so that the\n"
    "                     same input plays the same game\n"
    "  --check-assets [DIR]  print every problem of the assets in DIR (default: the assets\n"
    "                     folder) and exit with 1 if there is any; starts no game\n"
    "  --pull-definitions DIR  download the balance sheets from the configured workbook, check\n"
    "                     them and write them into DIR, all or none; starts no game\n"
    "  --level N          start level N, locked or not (exit 1 when there is no such level)\n"
    "  --input FILE       replay the timed input of FILE (see README); headless needs\n"
    "                     --seconds or --frames with it\n"
    "  --record FILE      write the input that reached the game to FILE, in the same form\n"
    "  --seconds S        end the run S game seconds after the level loaded (a won or lost\n"
    "                     level ends it a second after the end)\n"
    "  --report FILE      write the run's outcome and state to FILE as JSON when it ends\n"
    "  --window WxH       the window's size in pixels (default 1280x720); headless, the\n"
    "                     screen size that input and the interface see\n"
    "  --random-input SEED  random play from the home screen, for soaks (not with --level,\n"
    "                     --input or --bot); headless needs --seconds or --frames with it\n"
    "  --bot              the balance bot plays the level (with --level); headless needs\n"
    "                     --seconds or --frames with it\n"
    "  --simulate ...     the balance sweep: plays each level at each upgrade tier with the\n"
    "                     bot, one process per play, and writes the table (see README)\n";

// What Parse collects before anything is started. An empty path means that the option was not
// given, and main then uses its default or leaves that feature out.
struct CommandLine {
    bool headless = false;
    int frames = -1;  // -1: until the user quits
    std::filesystem::path dataDir;
    std::filesystem::path assets;
    // A fixed default: runs without --seed all start the random source from the same seed.
    std::uint32_t seed = 1;
    std::filesystem::path screenshot;
    bool fixedStep = false;
    bool checkAssets = false;
    std::filesystem::path pullDefinitions;
    game::PlayOptions play;
    int windowWidth = 1280;
    int windowHeight = 720;
    bool help = false;
};

// "WxH" with both from 64 to 16384.
bool ParseWindowSize(std::string_view p_text, int& p_width, int& p_height) {
    const size_t x = p_text.find('x');
    if (x == std::string_view::npos)
        return false;
    // Parsed into locals so that the caller's size stays untouched when the text is refused.
    int width = 0;
    int height = 0;
    const char* begin = p_text.data();
    auto [wEnd, wError] = std::from_chars(begin, begin + x, width);
    auto [hEnd, hError] = std::from_chars(begin + x + 1, begin + p_text.size(), height);
    // Both numbers must fill their side of the x. In "1280x720" the x is at 4, so the width has to
    // end at 4 and the height at 8; "1280x", "x720" and "1280x720x2" all fail here.
    if (x == 0 || wError != std::errc() || wEnd != begin + x || hError != std::errc() ||
        hEnd != begin + p_text.size() || x + 1 == p_text.size())
        return false;
    // The lower bound also turns away negative sizes, which from_chars accepts for an int.
    constexpr int kMin = 64;
    constexpr int kMax = 16384;
    if (width < kMin || width > kMax || height < kMin || height > kMax)
        return false;
    p_width = width;
    p_height = height;
    return true;
}

// Accepts the text only if the number uses all of it. "12a" fails, yet p_out then already holds
// 12, so callers must give up on false. With an unsigned T a minus sign fails as well.
template <class T>
bool ParseNumber(std::string_view p_text, T& p_out) {
    const char* end = p_text.data() + p_text.size();
    auto [ptr, ec] = std::from_chars(p_text.data(), end, p_out);
    return ec == std::errc() && ptr == end && !p_text.empty();
}

// Fills p_out; on a bad command line prints why and returns false.
bool Parse(int p_argc, char** p_argv, CommandLine& p_out) {
    for (int i = 1; i < p_argc; ++i) {
        const std::string_view arg = p_argv[i];
        // Takes the next argument as this option's value and moves i past it, so the loop does not
        // read it as an option. Call it at most once per option. It takes a value that begins with
        // a dash too, which leaves the refusal to each option's own check.
        auto value = [&]() -> std::optional<std::string_view> {
            if (i + 1 >= p_argc)
                return std::nullopt;
            return std::string_view(p_argv[++i]);
        };
        if (arg == "--help" || arg == "-h") {
            p_out.help = true;
        } else if (arg == "--headless") {
            p_out.headless = true;
        } else if (arg == "--bot") {
            p_out.play.bot = true;
        } else if (arg == "--fixed-step") {
            p_out.fixedStep = true;
        } else if (arg == "--check-assets") {
            p_out.checkAssets = true;
            // The folder is optional here, so the next argument is taken only if it does not look
            // like an option: in "--check-assets --seed 3" the assets folder stays unset.
            if (i + 1 < p_argc && p_argv[i + 1][0] != '-')
                p_out.assets = p_argv[++i];
        } else if (arg == "--frames") {
            auto v = value();
            // Refusing negatives keeps -1 free as the mark for no limit; 0 is allowed and runs no
            // frame.
            if (!v || !ParseNumber(*v, p_out.frames) || p_out.frames < 0) {
                std::fprintf(stderr, "zombie-defense: --frames needs a whole number >= 0\n");
                return false;
            }
        } else if (arg == "--seed") {
            auto v = value();
            if (!v || !ParseNumber(*v, p_out.seed)) {
                std::fprintf(stderr, "zombie-defense: --seed needs a whole number >= 0\n");
                return false;
            }
        } else if (arg == "--window") {
            auto v = value();
            if (!v || !ParseWindowSize(*v, p_out.windowWidth, p_out.windowHeight)) {
                std::fprintf(stderr,
                             "zombie-defense: --window needs a size WxH, each from 64 to 16384\n");
                return false;
            }
        } else if (game::PlayOptions::Takes(arg)) {
            auto v = value();
            // Prepared beforehand because Set is not called when the value is missing.
            std::string error = std::string(arg) + " needs a value";
            if (!v || !p_out.play.Set(arg, *v, error)) {
                std::fprintf(stderr, "zombie-defense: %s\n", error.c_str());
                return false;
            }
        } else if (arg == "--data-dir" || arg == "--assets" || arg == "--screenshot" ||
                   arg == "--pull-definitions") {
            auto v = value();
            if (!v || v->empty()) {
                std::fprintf(stderr, "zombie-defense: %.*s needs a path\n",
                             static_cast<int>(arg.size()), arg.data());
                return false;
            }
            // Must name the same options as the condition above: the last branch takes whatever is
            // left, so a path option added only there would end up in pullDefinitions.
            std::filesystem::path& target = arg == "--data-dir"     ? p_out.dataDir
                                            : arg == "--assets"     ? p_out.assets
                                            : arg == "--screenshot" ? p_out.screenshot
                                                                    : p_out.pullDefinitions;
            target = std::filesystem::path(*v);
        } else {
            std::fprintf(stderr, "zombie-defense: unknown option %.*s\n",
                         static_cast<int>(arg.size()), arg.data());
            return false;
        }
    }
    return true;
}

// Prefers an assets folder beside the program and falls back to the path fixed at compile time,
// which is returned without a check; main tests the result.
std::filesystem::path DefaultAssets() {
    std::error_code ec;
    if (char* base = SDL_GetBasePath()) {
        std::filesystem::path beside = std::filesystem::path(base) / "assets";
        // SDL hands over ownership of the string, so it is freed here, after the path has copied
        // it.
        SDL_free(base);
        if (std::filesystem::is_directory(beside, ec))
            return beside;
    }
    return std::filesystem::path(ZD_SOURCE_ASSETS);
}

// The per-user data folder, created if needed; empty when there is none to be had.
std::filesystem::path DataFolder(const std::filesystem::path& p_override) {
    std::error_code ec;
    if (!p_override.empty()) {
        // The error code is ignored on purpose of the test that follows: whatever creation
        // reports, what counts is that a folder is there afterwards. A plain file at this path
        // gives the empty result.
        std::filesystem::create_directories(p_override, ec);
        if (!std::filesystem::is_directory(p_override, ec))
            return {};
        return p_override;
    }
    // SDL creates this folder itself and returns null when it cannot.
    char* pref = SDL_GetPrefPath("ZombieDefense", "ZombieDefense");
    if (!pref)
        return {};
    std::filesystem::path folder(pref);
    SDL_free(pref);
    return folder;
}

}  // namespace

int main(int argc, char** argv) {
    // Recognised only as the first argument. The shifted argv makes --simulate take the place of
    // the program name, so the sweep parses its own options and Parse never sees them.
    if (argc > 1 && std::string_view(argv[1]) == "--simulate")
        return game::RunSimulation(argc - 1, argv + 1, stdout, stderr);
    CommandLine cli;
    if (!Parse(argc, argv, cli)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (cli.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // A negative frame count and negative seconds both stand for no limit, and the loop would then
    // have no set end. With --frames 600 the run passes this test and lasts 10 s at 1/60 s a
    // frame.
    if (cli.headless && !cli.play.input.empty() && cli.frames < 0 && cli.play.seconds < 0.0f) {
        std::fputs("zombie-defense: --input with --headless needs --seconds or --frames\n", stderr);
        return 2;
    }
    // Random play is on from 0 upwards, so seed 0 is a real seed and a negative value means off.
    if (cli.play.randomInput >= 0 &&
        (cli.play.level != 0 || !cli.play.input.empty() || cli.play.bot)) {
        std::fputs("zombie-defense: --random-input goes with neither --level, --input nor --bot\n",
                   stderr);
        return 2;
    }
    if (cli.headless && cli.play.randomInput >= 0 && cli.frames < 0 && cli.play.seconds < 0.0f) {
        std::fputs("zombie-defense: --random-input with --headless needs --seconds or --frames\n",
                   stderr);
        return 2;
    }
    if (cli.headless && cli.play.bot && cli.frames < 0 && cli.play.seconds < 0.0f) {
        std::fputs("zombie-defense: --bot with --headless needs --seconds or --frames\n", stderr);
        return 2;
    }

    platform::EngineOptions options;
    options.assetsRoot = cli.assets.empty() ? DefaultAssets() : cli.assets;
    std::error_code ec;
    // Tested before any engine is built, because the asset check, the download and the game all
    // use this root.
    if (!std::filesystem::is_directory(options.assetsRoot, ec)) {
        platform::Log::Error("Assets folder not found: " + options.assetsRoot.string());
        return 2;
    }
    // Comes before DataFolder, which may create a folder: checking assets leaves the player's data
    // alone.
    if (cli.checkAssets) {
        platform::Engine checkEngine(options);
        // Each kind of asset with a check of its own joins this list.
        const std::vector<game::AssetChecker> checkers = {game::CheckSheetAssets,
                                                          content::CheckLevelAssets};
        return game::RunAssetChecks(checkEngine.GetResources(), checkers, stdout) == 0 ? 0 : 1;
    }
    options.dataFolder = DataFolder(cli.dataDir);
    if (options.dataFolder.empty()) {
        platform::Log::Error("No data folder for player files" +
                             (cli.dataDir.empty() ? std::string() : ": " + cli.dataDir.string()));
        return 2;
    }
    options.seed = cli.seed;
    options.headless = cli.headless;
    // The download gets an engine with the data folder set but opens no backend, and its result
    // becomes the exit code.
    if (!cli.pullDefinitions.empty()) {
        platform::Engine pullEngine(options);
        return game::PullDefinitions(pullEngine, cli.pullDefinitions);
    }

    // Declared before the backend, the players and the start-up watcher, so that it is destroyed
    // after all of them; they are handed this engine.
    platform::Engine engine(options);
    std::unique_ptr<platform::Backend> backend;
    // A second, non-owning pointer to the window backend, for its exit code. It stays null when
    // headless, and the code below uses that to tell the two backends apart.
    platform::SdlBackend* sdl = nullptr;
    if (!options.headless) {
        platform::SdlBackendOptions window;
        window.screenshotPath = cli.screenshot;
        window.fixedStep = cli.fixedStep;
        window.width = cli.windowWidth;
        window.height = cli.windowHeight;
        // Only a positive count is passed on; otherwise the backend keeps its own default.
        if (cli.frames > 0)
            window.screenshotFrames = cli.frames;
        auto owned = std::make_unique<platform::SdlBackend>(window);
        sdl = owned.get();
        backend = std::move(owned);
    }
    if (!backend)
        backend = std::make_unique<platform::HeadlessBackend>();
    if (!cli.screenshot.empty() && options.headless)
        platform::Log::Warning("--screenshot needs the window backend; no screenshot is written");
    if (!backend->Open(engine)) {
        platform::Log::Error("The backend could not be opened");
        return 1;
    }
    // The window backend got its size through its options; headless has no window, so the size
    // goes straight into the input state.
    if (!sdl) {
        engine.GetInput().screenWidth = cli.windowWidth;
        engine.GetInput().screenHeight = cli.windowHeight;
    }

    content::RegisterContent(engine);
    // The order matters: bot and random are built from play, so play is declared first and
    // destroyed last of the three.
    std::optional<game::ScriptedPlay> play;
    std::optional<game::BotPlay> bot;
    std::optional<game::RandomPlayer> random;
    if (cli.play.Active()) {
        play.emplace(engine, cli.play);
        // Even this early exit goes through Finish, so that play settles the exit code as it does
        // at the end of main.
        if (!play->Prepare())
            return play->Finish(2);
        if (cli.play.bot)
            bot.emplace(engine, *play, cli.seed);
        if (cli.play.randomInput >= 0)
            random.emplace(engine, *play, static_cast<std::uint32_t>(cli.play.randomInput));
    }
    // Shared with startup below and read after every step; once it is true the loop ends and the
    // exit code can no longer be 0.
    bool failed = false;
    // In the window a failed start-up shows why and waits for the player's choice.
    game::StartupFailure startup(engine, sdl != nullptr, failed, [&engine] {
        content::BuildPreloaderScene(engine.GetScenes().ActiveScene());
    });
    engine.GetScenes().LoadScene(content::kBootScene);
    startup.Watch();

    // A negative limit makes the first test true for good, so the loop then ends only through one
    // of the breaks.
    for (int frame = 0; cli.frames < 0 || frame < cli.frames; ++frame) {
        if (!backend->PumpEvents(engine))
            break;
        const float seconds = backend->FrameSeconds();
        // A sped-up game runs several steps a frame; scripted play hears each of them, so a
        // run at 4x meets its input and its end at the same game times as at 1x.
        const int steps = engine.StepsPerFrame();
        bool stop = false;
        for (int step = 0; step < steps && !stop; ++step) {
            // The steps share the frame's time: 1/60 s in 4 steps gives 1/240 s each, and together
            // they add up to the frame again.
            const float stepSeconds = seconds / static_cast<float>(steps);
            // Bot and random player come before play, so that whatever they hand to it is there
            // when its own BeforeFrame runs; all three come before the engine's step.
            if (bot)
                bot->BeforeFrame();
            if (random)
                random->BeforeFrame(stepSeconds);
            if (play)
                play->BeforeFrame(stepSeconds);
            engine.Step(stepSeconds);
            // A stop ends the inner loop at once: if it comes at step 2 of 4, the last two are not
            // run. After a failure AfterFrame is not asked.
            stop = failed || (play && play->AfterFrame());
        }
        // Drawn once per frame however many steps ran, and also when stopping, so that the final
        // state is still presented before the loop is left.
        engine.Draw();
        backend->Present(engine);
        if (stop)
            break;
    }
    // The window backend's own non-zero code wins; with 3 there and a failed start-up the result
    // is 3. Otherwise a failed or unresolved start-up gives 1.
    int exitCode =
        sdl && sdl->ExitCode() != 0 ? sdl->ExitCode() : (failed || startup.Unresolved() ? 1 : 0);
    // Play gets the last word on the code, whichever way the loop ended.
    if (play)
        exitCode = play->Finish(exitCode);
    return exitCode;
}
