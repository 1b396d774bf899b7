#pragma once
// The balance sweep's results: one PlayResult per play (read from its report), summed up per
// level and tier into the table that is printed and written as CSV, JSON and a picture.
#include <optional>
#include <string>
#include <vector>

#include "platform/Json.h"

namespace game {

struct PlayResult {
    int level = 0;
    int tier = 0;
    int seed = 0;
    bool won = false;
    bool failed = false;    // the play crashed or wrote no report: a loss
    std::string outcome;    // the report's, or "failed"
    float seconds = 0.0f;   // time to win for a won play, else how long it ran
    float lowestHp = 0.0f;  // the lowest hit points of a character at the end (0: one fell)
    int towersLost = 0;
    int blockersLost = 0;
    int zombiesSpawned = 0;
    int zombiesKilled = 0;

    // Reads a play's report.
    static PlayResult FromReport(int p_level, int p_tier, int p_seed,
                                 const platform::Json& p_report);
    // A play that ended without a report.
    static PlayResult Failed(int p_level, int p_tier, int p_seed);
};

struct BalanceRow {
    int level = 0;
    int tier = 0;
    int plays = 0;
    int wins = 0;
    int failed = 0;
    float winRate = 0.0f;
    std::optional<float> meanWinSeconds;   // none without a win
    std::optional<float> worstWinSeconds;  // the longest win
    float lowestHp = 0.0f;  // over the won plays (over all of them when none was won)
    // Means per play.
    float towersLost = 0.0f;
    float blockersLost = 0.0f;
    float zombiesSpawned = 0.0f;
    float zombiesKilled = 0.0f;
};

// One row per level and tier that has plays, by level, then tier.
std::vector<BalanceRow> SummarisePlays(const std::vector<PlayResult>& p_plays);

std::string FormatBalanceTable(const std::vector<BalanceRow>& p_rows);
std::string BalanceCsv(const std::vector<BalanceRow>& p_rows);
// {"rows": [...], "plays": [...]}
platform::Json BalanceJson(const std::vector<BalanceRow>& p_rows,
                           const std::vector<PlayResult>& p_plays);
// Time to win per level, one line per tier; levels with losses are marked with a cross.
std::string BalanceSvg(const std::vector<BalanceRow>& p_rows);

}  // namespace game
