#pragma once
// zombie-defense --simulate [--levels 1-11] [--tiers 0-4] [--seeds N] [--jobs N] [--out DIR]
// [--seconds S] [--assets DIR]: the balance sweep. Every level at every upgrade tier with seeds
// 1 to N, each play a process of the game's own binary (the bot playing headless, with a fresh
// data folder whose "Level" file has every tower and blocker at the tier), at most --jobs at
// once. Prints progress on one line, then the table, and writes balance.csv, balance.json and
// balance.svg into DIR. A play that crashes or writes no report counts as a loss.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct SimulationOptions {
    std::vector<int> levels;
    std::vector<int> tiers;
    int seeds = 20;
    int jobs = 0;  // 0: one per core
    std::filesystem::path out = "balance";
    float seconds = 600.0f;  // a play still running then is a loss
    std::filesystem::path assets;
};

// "1-11", "3", "1,4,6-8": ascending and without repeats. None when it does not read.
std::optional<std::vector<int>> ParseNumberRanges(std::string_view p_text);
// The options after "--simulate"; the reason in p_error when they do not read.
std::optional<SimulationOptions> ParseSimulationOptions(int p_argc, char** p_argv,
                                                        std::string& p_error);
// The "Level" player file with every tower and blocker id at p_tier.
std::string TierPlayerFile(const std::vector<int>& p_towers, const std::vector<int>& p_blockers,
                           int p_tier, int p_currentLevel);

// The whole command; p_argv starts at "--simulate". The exit code: 0 done, 1 when the sweep
// could not run, 2 for a bad command line.
int RunSimulation(int p_argc, char** p_argv, std::FILE* p_out, std::FILE* p_err);

}  // namespace game
