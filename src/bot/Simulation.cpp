/*
 * Plays the game many times over in child processes and sums up how each level and tier went.
 * RunSimulation reads the options, prepares a temporary folder with a player file for each play,
 * and keeps a limited number of children going. Start launches the game's own program on a play,
 * and Collect turns its exit status and report into a PlayResult. The sorted results then go
 * through the balance table's functions to be printed and written out. Each play keeps its data,
 * report and log in its own folder, so plays running side by side do not mix.
 */
#include "bot/Simulation.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "bot/BalanceTable.h"
#include "definitions/CSVStaticParser.h"
#include "definitions/Definition.h"
#include "persistence/LocalStoreFiles.h"
#include "platform/Json.h"
#include "progression/LevelModel.h"

extern char** environ;

namespace game {
namespace {

// The default tiers and the error text in ParseSimulationOptions spell this limit out again, so
// they change together.
constexpr int kMaxTier = 4;

// The whole text must be a number: "12" gives 12, while "", "12x", "+3" and a value too big for
// int give nothing. "-3" does parse, so callers check the range themselves.
std::optional<int> Number(std::string_view p_text) {
    int value = 0;
    const char* end = p_text.data() + p_text.size();
    auto [ptr, ec] = std::from_chars(p_text.data(), end, value);
    if (p_text.empty() || ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

// An unreadable file and an empty one both give an empty string, which SheetKeys and Collect take
// as a failure.
std::string ReadText(const std::filesystem::path& p_path) {
    std::ifstream in(p_path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return in ? text.str() : std::string();
}

// Row ids of a shipped sheet, in sheet order.
std::vector<int> SheetKeys(const std::filesystem::path& p_assets, const char* p_sheet) {
    const std::string text = ReadText(p_assets / "Definitions" / (std::string(p_sheet) + ".csv"));
    if (text.empty())
        return {};
    // A sheet that does not parse ends like a missing one, with no ids; RunSimulation stops on
    // that before a play starts.
    try {
        Definition sheet(p_sheet);
        sheet.Load(CSVStaticParser::ParseCSV(text));
        return sheet.GetKeys();
    } catch (const std::exception&) {
        return {};
    }
}

struct Play {
    int level = 0, tier = 0, seed = 0;
    std::filesystem::path folder;
};

// Starts one play; the child's id, or none.
std::optional<pid_t> Start(const std::filesystem::path& p_binary, const Play& p_play,
                           const SimulationOptions& p_options) {
    std::vector<std::string> args = {p_binary.string(),
                                     "--headless",
                                     "--bot",
                                     "--level",
                                     std::to_string(p_play.level),
                                     "--seed",
                                     std::to_string(p_play.seed),
                                     "--seconds",
                                     std::to_string(p_options.seconds),
                                     "--data-dir",
                                     (p_play.folder / "data").string(),
                                     "--report",
                                     (p_play.folder / "report.json").string()};
    if (!p_options.assets.empty()) {
        args.push_back("--assets");
        args.push_back(p_options.assets.string());
    }
    // The pointers go into the strings of args, so args must be complete by now and outlive the
    // spawn: a later push_back could move the text.
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string log = (p_play.folder / "log.txt").string();
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Must follow the open: stderr then joins stdout in log.txt, while the other order would send
    // it to the parent's stdout.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    // posix_spawn returns the error number itself and does not search PATH, so the binary has to
    // be given as a path.
    const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        return std::nullopt;
    return pid;
}

// A play counts only if it exited with 0 and left a JSON object. With any other exit it is a
// failed play, even when a report is there.
PlayResult Collect(const Play& p_play, int p_status, std::FILE* p_err) {
    const bool exited = WIFEXITED(p_status) && WEXITSTATUS(p_status) == 0;
    const std::string text = ReadText(p_play.folder / "report.json");
    // The last argument turns exceptions off: empty or broken text gives a discarded value, which
    // is tested below.
    platform::Json report = platform::Json::parse(text, nullptr, false);
    if (!exited || report.is_discarded() || !report.is_object()) {
        std::string how =
            WIFSIGNALED(p_status) ? "was killed by signal " + std::to_string(WTERMSIG(p_status))
            : WIFEXITED(p_status) ? "exited with " + std::to_string(WEXITSTATUS(p_status))
                                  : "ended";
        std::fprintf(p_err, "\nplay of level %d, tier %d, seed %d failed: it %s%s\n", p_play.level,
                     p_play.tier, p_play.seed, how.c_str(),
                     report.is_object() ? "" : " without a report");
        return PlayResult::Failed(p_play.level, p_play.tier, p_play.seed);
    }
    return PlayResult::FromReport(p_play.level, p_play.tier, p_play.seed, report);
}

}  // namespace

// Reads "1,3-5" as 1, 3, 4, 5. The numbers must rise strictly, so "3,1", "2,2" and "1-4,3" give
// nothing; callers rely on this to take front() as the lowest and back() as the highest. A dash
// marks a range, so "-3" fails on its empty start.
std::optional<std::vector<int>> ParseNumberRanges(std::string_view p_text) {
    std::vector<int> numbers;
    while (!p_text.empty()) {
        const size_t comma = p_text.find(',');
        const std::string_view part = p_text.substr(0, comma);
        p_text = comma == std::string_view::npos ? std::string_view() : p_text.substr(comma + 1);
        const size_t dash = part.find('-');
        const std::optional<int> from = Number(part.substr(0, dash));
        const std::optional<int> to =
            dash == std::string_view::npos ? from : Number(part.substr(dash + 1));
        // The span limit keeps a slip such as 1-1000000 from building a huge list. It is tested
        // last because the subtraction cannot overflow once 0 <= from <= to is known.
        if (!from || !to || *from > *to || *from < 0 || *to - *from > 10000)
            return std::nullopt;
        for (int n = *from; n <= *to; ++n) {
            if (!numbers.empty() && n <= numbers.back())
                return std::nullopt;
            numbers.push_back(n);
        }
    }
    if (numbers.empty())
        return std::nullopt;
    return numbers;
}

// Starts from the defaults and lets each option replace its own, so a repeated option ends with
// its last value. The first bad option sets p_error and gives nothing.
std::optional<SimulationOptions> ParseSimulationOptions(int p_argc, char** p_argv,
                                                        std::string& p_error) {
    SimulationOptions options;
    options.levels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    options.tiers = {0, 1, 2, 3, 4};
    // Options come in pairs after p_argv[0]: the value is taken by the ++i below, and an option
    // standing last has none.
    for (int i = 1; i < p_argc; ++i) {
        const std::string_view option = p_argv[i];
        if (i + 1 >= p_argc) {
            p_error = std::string(option) + " needs a value";
            return std::nullopt;
        }
        const std::string_view value = p_argv[++i];
        if (option == "--levels" || option == "--tiers") {
            std::optional<std::vector<int>> numbers = ParseNumberRanges(value);
            const bool tiers = option == "--tiers";
            // The list ascends, so testing its two ends covers all of it.
            if (!numbers || numbers->front() < (tiers ? 0 : 1) ||
                (tiers && numbers->back() > kMaxTier)) {
                p_error = tiers ? "--tiers needs tiers from 0 to 4, as 0-4 or 0,2,4"
                                : "--levels needs level ids from 1, as 1-11 or 3,5";
                return std::nullopt;
            }
            (tiers ? options.tiers : options.levels) = std::move(*numbers);
        } else if (option == "--seeds" || option == "--jobs") {
            const std::optional<int> n = Number(value);
            if (!n || *n < 1 || *n > 100000) {
                p_error = std::string(option) + " needs a whole number from 1";
                return std::nullopt;
            }
            (option == "--seeds" ? options.seeds : options.jobs) = *n;
        } else if (option == "--seconds") {
            const std::optional<int> n = Number(value);
            if (!n || *n < 1) {
                p_error = "--seconds needs a whole number of seconds from 1";
                return std::nullopt;
            }
            options.seconds = static_cast<float>(*n);
        } else if (option == "--out" || option == "--assets") {
            if (value.empty()) {
                p_error = std::string(option) + " needs a path";
                return std::nullopt;
            }
            (option == "--out" ? options.out : options.assets) = std::filesystem::path(value);
        } else {
            p_error = "unknown option for --simulate: " + std::string(option);
            return std::nullopt;
        }
    }
    return options;
}

// The player file RunSimulation stores as data/Level: the given towers and blockers all upgraded
// to p_tier.
std::string TierPlayerFile(const std::vector<int>& p_towers, const std::vector<int>& p_blockers,
                           int p_tier, int p_currentLevel) {
    LevelModel model;
    model.CurrentLevel = p_currentLevel;
    for (int id : p_towers)
        model.TowerUpgrades.push_back({id, p_tier});
    for (int id : p_blockers)
        model.BlockerUpgrades.push_back({id, p_tier});
    return platform::Serialize(model);
}

// Returns 2 for bad options, 1 when the preparation or the writing of an output file failed, else
// 0. Failed plays enter the table as losses and leave the exit code alone.
int RunSimulation(int p_argc, char** p_argv, std::FILE* p_out, std::FILE* p_err) {
    std::string error;
    const std::optional<SimulationOptions> parsed = ParseSimulationOptions(p_argc, p_argv, error);
    if (!parsed) {
        std::fprintf(p_err, "zombie-defense: %s\n", error.c_str());
        return 2;
    }
    SimulationOptions options = *parsed;
    // Without a positive job count there is one play per hardware thread; hardware_concurrency may
    // answer 0, hence the minimum of 1.
    const int jobs = options.jobs > 0
                         ? options.jobs
                         : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    std::error_code ec;
    // On Linux this link leads to the running program, so the children run the same build as the
    // parent.
    const std::filesystem::path binary = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        std::fprintf(p_err, "zombie-defense: the game's own program cannot be found\n");
        return 1;
    }
    const std::filesystem::path assets =
        options.assets.empty() ? std::filesystem::path(ZD_SOURCE_ASSETS) : options.assets;
    if (options.assets.empty()) {
        // The same assets the game would read: beside the program, else the source tree.
        const std::filesystem::path beside = binary.parent_path() / "assets";
        // Stored in the options so that Start passes it on as --assets. Without this folder the
        // children get no --assets, and the sheets are read from the source tree.
        if (std::filesystem::is_directory(beside, ec))
            options.assets = beside;
    }
    const std::filesystem::path sheets = options.assets.empty() ? assets : options.assets;
    const std::vector<int> towers = SheetKeys(sheets, "Tower");
    const std::vector<int> blockers = SheetKeys(sheets, "Blockers");
    if (towers.empty() || blockers.empty()) {
        std::fprintf(p_err, "zombie-defense: the Tower and Blockers sheets cannot be read in %s\n",
                     sheets.string().c_str());
        return 1;
    }
    std::string folderName =
        (std::filesystem::temp_directory_path() / "zd-simulate-XXXXXX").string();
    // mkdtemp writes the unique name over the X's in place, so the string must be writable and the
    // path is taken from it only afterwards.
    if (!mkdtemp(folderName.data())) {
        std::fprintf(p_err, "zombie-defense: no temporary folder for the plays\n");
        return 1;
    }
    const std::filesystem::path root = folderName;
    // The highest level chosen, as the list ascends. It becomes CurrentLevel in each player file,
    // whichever level is played: with levels 1-3 the plays of level 1 get 3 as well.
    const int lastLevel = options.levels.back();

    std::vector<Play> plays;
    // Two levels, two tiers and three seeds make 12 plays. Their folders are all prepared before
    // the first child starts, so a failed write can remove the root while nothing is using it.
    for (int level : options.levels) {
        for (int tier : options.tiers) {
            for (int seed = 1; seed <= options.seeds; ++seed) {
                Play play{level, tier, seed,
                          root / (std::to_string(level) + "-" + std::to_string(tier) + "-" +
                                  std::to_string(seed))};
                std::filesystem::create_directories(play.folder / "data", ec);
                const std::string file = TierPlayerFile(towers, blockers, tier, lastLevel);
                if (auto failed =
                        local_store::WriteAtomically(play.folder / "data" / "Level", file)) {
                    std::fprintf(p_err, "zombie-defense: %s\n", failed->c_str());
                    std::filesystem::remove_all(root, ec);
                    return 1;
                }
                plays.push_back(std::move(play));
            }
        }
    }

    std::vector<PlayResult> results;
    // From a child's id to its index in plays. A play below next is either in here or already in
    // results, which is how the loop knows when it is done.
    std::map<pid_t, size_t> running;
    size_t next = 0;
    // The carriage return redraws the same line, which is why messages printed during the sweep
    // begin with a newline.
    auto progress = [&] {
        std::fprintf(p_err, "\rplays done %zu of %zu", results.size(), plays.size());
        std::fflush(p_err);
    };
    progress();
    while (results.size() < plays.size()) {
        // Fills the free slots. A play that cannot start becomes a failed result at once and next
        // still moves on, so it is not tried again.
        while (next < plays.size() && running.size() < static_cast<size_t>(jobs)) {
            if (std::optional<pid_t> pid = Start(binary, plays[next], options)) {
                running[*pid] = next;
            } else {
                std::fprintf(p_err, "\nplay of level %d, tier %d, seed %d could not start\n",
                             plays[next].level, plays[next].tier, plays[next].seed);
                results.push_back(
                    PlayResult::Failed(plays[next].level, plays[next].tier, plays[next].seed));
                progress();
            }
            ++next;
        }
        // Nothing to wait for when no start succeeded; the outer condition then decides whether
        // plays are left.
        if (running.empty())
            continue;
        int status = 0;
        // Takes whichever child ends first, so a long play holds up only its own slot. An id that
        // belongs to no play is passed over.
        const pid_t pid = waitpid(-1, &status, 0);
        if (pid < 0)
            break;
        const auto it = running.find(pid);
        if (it == running.end())
            continue;
        results.push_back(Collect(plays[it->second], status, p_err));
        // Only after Collect has read the report; removing it now keeps logs and reports from
        // piling up during a long sweep.
        std::filesystem::remove_all(plays[it->second].folder, ec);
        running.erase(it);
        progress();
    }
    std::fputc('\n', p_err);
    std::filesystem::remove_all(root, ec);

    // Results come in as the children end, an order that can differ from run to run; sorting keeps
    // it out of the table and the files.
    std::sort(results.begin(), results.end(), [](const PlayResult& p_a, const PlayResult& p_b) {
        return std::tie(p_a.level, p_a.tier, p_a.seed) < std::tie(p_b.level, p_b.tier, p_b.seed);
    });
    const std::vector<BalanceRow> rows = SummarisePlays(results);
    std::fputs(FormatBalanceTable(rows).c_str(), p_out);
    std::filesystem::create_directories(options.out, ec);
    const std::pair<const char*, std::string> files[] = {
        {"balance.csv", BalanceCsv(rows)},
        {"balance.json", BalanceJson(rows, results).dump(2) + "\n"},
        {"balance.svg", BalanceSvg(rows)}};
    int exitCode = 0;
    // A failed write does not stop the files after it, but it does turn the exit code to 1.
    for (const auto& [name, text] : files) {
        if (auto failed = local_store::WriteAtomically(options.out / name, text)) {
            std::fprintf(p_err, "zombie-defense: %s\n", failed->c_str());
            exitCode = 1;
        }
    }
    return exitCode;
}

}  // namespace game
