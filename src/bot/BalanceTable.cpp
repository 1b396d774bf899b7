/*
 * Boils single runs down to one row per level and tier, and writes the rows as a text table, CSV,
 * JSON or an SVG chart. Runs enter as PlayResult values from FromReport or Failed, and
 * SummarisePlays groups and averages them. The writers work from those rows, and BalanceJson adds
 * the single runs. A group without a win has no win times, which each writer shows in its own way:
 * a dash, an empty field, null, or a mark at the top edge of the chart. Nothing is kept between
 * calls.
 */
#include "bot/BalanceTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

namespace game {
namespace {

using platform::Json;

// A won run goes on this long after the win before it ends and reports.
constexpr float kAfterEnd = 1.0f;

// Reads a field leniently: a value that is no object, a missing key, a null or a value of the
// wrong type all give p_fallback, so an incomplete report still yields a result.
template <class T>
T Read(const Json& p_object, const char* p_key, T p_fallback) {
    if (!p_object.is_object())
        return p_fallback;
    const auto it = p_object.find(p_key);
    if (it == p_object.end() || it->is_null())
        return p_fallback;
    try {
        return it->get<T>();
    } catch (const Json::exception&) {
        return p_fallback;
    }
}

std::string Fixed(float p_value, int p_decimals) {
    // The largest float has 39 digits before the point, so 64 characters hold it with a sign and
    // the few decimals asked for here.
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", p_decimals, static_cast<double>(p_value));
    return text;
}

std::string Optional(const std::optional<float>& p_value, int p_decimals) {
    return p_value ? Fixed(*p_value, p_decimals) : std::string();
}

// A missing value becomes an explicit null, so the key is still present in the output.
Json OptionalJson(const std::optional<float>& p_value) {
    return p_value ? Json(*p_value) : Json(nullptr);
}

}  // namespace

PlayResult PlayResult::FromReport(int p_level, int p_tier, int p_seed, const Json& p_report) {
    PlayResult play;
    play.level = p_level;
    play.tier = p_tier;
    play.seed = p_seed;
    play.outcome = Read<std::string>(p_report, "outcome", "failed");
    play.won = play.outcome == "won";
    play.seconds = Read(p_report, "seconds", 0.0f);
    // Takes the extra running time off a win, so 61.5 reported seconds become 60.5. The floor at 0
    // covers wins reported in under a second. Other outcomes keep their full time.
    if (play.won)
        play.seconds = std::max(0.0f, play.seconds - kAfterEnd);
    // Tells the first character from the later ones: the first sets lowestHp outright, so its
    // default never takes part in the minimum.
    bool any = false;
    const auto characters = p_report.is_object() ? p_report.find("characters") : p_report.end();
    if (characters != p_report.end() && characters->is_array()) {
        for (const Json& character : *characters) {
            // A killed character counts as 0, whatever hp the report still gives for it.
            const float hp = Read(character, "killed", false) ? 0.0f : Read(character, "hp", 0.0f);
            play.lowestHp = any ? std::min(play.lowestHp, hp) : hp;
            any = true;
        }
    }
    // A report that is no object gives a null value here, which Read turns into zero counts.
    const Json sounds = p_report.is_object() ? p_report.value("sounds", Json::object()) : Json();
    play.towersLost = Read(sounds, "tower_killed", 0);
    play.blockersLost = Read(sounds, "blocker_killed", 0);
    const Json enemies = p_report.is_object() ? p_report.value("enemies", Json::object()) : Json();
    play.zombiesSpawned = Read(enemies, "spawned", 0);
    play.zombiesKilled = Read(enemies, "killed", 0);
    return play;
}

// Times and counts keep their defaults. The run still counts as a play in its group and so lowers
// the win rate.
PlayResult PlayResult::Failed(int p_level, int p_tier, int p_seed) {
    PlayResult play;
    play.level = p_level;
    play.tier = p_tier;
    play.seed = p_seed;
    play.failed = true;
    play.outcome = "failed";
    return play;
}

std::vector<BalanceRow> SummarisePlays(const std::vector<PlayResult>& p_plays) {
    // The ordered map yields the rows by level, then tier, whatever order the plays came in. It
    // holds pointers into p_plays, which stay valid because that vector is not changed during the
    // call.
    std::map<std::pair<int, int>, std::vector<const PlayResult*>> groups;
    for (const PlayResult& play : p_plays)
        groups[{play.level, play.tier}].push_back(&play);
    std::vector<BalanceRow> rows;
    for (const auto& [key, plays] : groups) {
        BalanceRow row;
        row.level = key.first;
        row.tier = key.second;
        row.plays = static_cast<int>(plays.size());
        float winSum = 0.0f;
        // Two minimums are tracked, over the wins and over all plays. Each starts empty and takes
        // the first play's value, so no artificial start value is needed.
        std::optional<float> lowestWon, lowestAll;
        for (const PlayResult* play : plays) {
            row.failed += play->failed ? 1 : 0;
            lowestAll = std::min(lowestAll.value_or(play->lowestHp), play->lowestHp);
            if (play->won) {
                ++row.wins;
                winSum += play->seconds;
                // The worst win is the slowest one: wins of 80 and 120 seconds give 120 here and a
                // mean of 100.
                row.worstWinSeconds = std::max(row.worstWinSeconds.value_or(0.0f), play->seconds);
                lowestWon = std::min(lowestWon.value_or(play->lowestHp), play->lowestHp);
            }
            // These fields hold sums inside the loop and become averages per play after it, so
            // losses of 3 and 0 towers end as 1.5.
            row.towersLost += static_cast<float>(play->towersLost);
            row.blockersLost += static_cast<float>(play->blockersLost);
            row.zombiesSpawned += static_cast<float>(play->zombiesSpawned);
            row.zombiesKilled += static_cast<float>(play->zombiesKilled);
        }
        // A group exists only because a play was put in it, so the count is at least 1.
        const float count = static_cast<float>(row.plays);
        row.winRate = static_cast<float>(row.wins) / count;
        // Without a win the mean stays empty, which also avoids dividing by zero.
        if (row.wins > 0)
            row.meanWinSeconds = winSum / static_cast<float>(row.wins);
        // Once the group has a win, only won plays count, so a lost run with a dead character does
        // not pull the figure to 0. With no win, the lowest of all plays is shown.
        row.lowestHp = lowestWon ? *lowestWon : lowestAll.value_or(0.0f);
        row.towersLost /= count;
        row.blockersLost /= count;
        row.zombiesSpawned /= count;
        row.zombiesKilled /= count;
        rows.push_back(row);
    }
    return rows;
}

std::string FormatBalanceTable(const std::vector<BalanceRow>& p_rows) {
    // The column widths of this heading match the format string below, so change both together.
    std::string text =
        "level tier plays wins win%  mean-win worst-win low-hp towers-lost blockers-lost "
        "spawned killed failed\n";
    for (const BalanceRow& row : p_rows) {
        char line[256];
        // The strings made by Fixed live until the end of this whole call, so their c_str pointers
        // are still valid while snprintf reads them. A win rate of 0.75 prints as 75%.
        std::snprintf(
            line, sizeof line,
            "%5d %4d %5d %4d %4.0f%% %8s %9s %6.0f %11.1f %13.1f %7.1f %6.1f %6d\n", row.level,
            row.tier, row.plays, row.wins, static_cast<double>(row.winRate * 100.0f),
            row.meanWinSeconds ? Fixed(*row.meanWinSeconds, 1).c_str() : "-",
            row.worstWinSeconds ? Fixed(*row.worstWinSeconds, 1).c_str() : "-",
            static_cast<double>(row.lowestHp), static_cast<double>(row.towersLost),
            static_cast<double>(row.blockersLost), static_cast<double>(row.zombiesSpawned),
            static_cast<double>(row.zombiesKilled), row.failed);
        text += line;
    }
    return text;
}

std::string BalanceCsv(const std::vector<BalanceRow>& p_rows) {
    // Names and order must match the fields joined in the loop. The win rate is written as a
    // fraction here, 0.750 rather than 75%.
    std::string text =
        "level,tier,plays,wins,win_rate,mean_win_seconds,worst_win_seconds,lowest_hp,"
        "towers_lost,blockers_lost,zombies_spawned,zombies_killed,failed\n";
    for (const BalanceRow& row : p_rows) {
        text += std::to_string(row.level) + "," + std::to_string(row.tier) + "," +
                std::to_string(row.plays) + "," + std::to_string(row.wins) + "," +
                Fixed(row.winRate, 3) + "," + Optional(row.meanWinSeconds, 1) + "," +
                Optional(row.worstWinSeconds, 1) + "," + Fixed(row.lowestHp, 1) + "," +
                Fixed(row.towersLost, 2) + "," + Fixed(row.blockersLost, 2) + "," +
                Fixed(row.zombiesSpawned, 1) + "," + Fixed(row.zombiesKilled, 1) + "," +
                std::to_string(row.failed) + "\n";
    }
    return text;
}

Json BalanceJson(const std::vector<BalanceRow>& p_rows, const std::vector<PlayResult>& p_plays) {
    // Starting from an explicit array makes an empty table come out as [] and not as null.
    Json rows = Json::array();
    for (const BalanceRow& row : p_rows) {
        rows.push_back({{"level", row.level},
                        {"tier", row.tier},
                        {"plays", row.plays},
                        {"wins", row.wins},
                        {"winRate", row.winRate},
                        {"meanWinSeconds", OptionalJson(row.meanWinSeconds)},
                        {"worstWinSeconds", OptionalJson(row.worstWinSeconds)},
                        {"lowestHp", row.lowestHp},
                        {"towersLost", row.towersLost},
                        {"blockersLost", row.blockersLost},
                        {"zombiesSpawned", row.zombiesSpawned},
                        {"zombiesKilled", row.zombiesKilled},
                        {"failed", row.failed}});
    }
    Json plays = Json::array();
    // The single runs carry their seed, which the rows lose in grouping. Numbers go in unrounded,
    // unlike in the text and CSV forms.
    for (const PlayResult& play : p_plays) {
        plays.push_back({{"level", play.level},
                         {"tier", play.tier},
                         {"seed", play.seed},
                         {"outcome", play.outcome},
                         {"seconds", play.seconds},
                         {"lowestHp", play.lowestHp},
                         {"towersLost", play.towersLost},
                         {"blockersLost", play.blockersLost},
                         {"zombiesSpawned", play.zombiesSpawned},
                         {"zombiesKilled", play.zombiesKilled}});
    }
    return {{"rows", std::move(rows)}, {"plays", std::move(plays)}};
}

// Draws one coloured line per tier, with levels across and mean win time upwards. The margins
// leave a plot area of 680 by 420, and the wide right margin holds the legend.
std::string BalanceSvg(const std::vector<BalanceRow>& p_rows) {
    constexpr float kWidth = 900.0f, kHeight = 520.0f;
    constexpr float kLeft = 70.0f, kRight = 150.0f, kTop = 40.0f, kBottom = 60.0f;
    static const char* const kColours[] = {"#1f77b4", "#ff7f0e", "#2ca02c", "#9467bd",
                                           "#8c564b", "#e377c2", "#7f7f7f"};
    std::set<int> levels, tiers;
    // Starting at one minute keeps the top of the axis above zero, so y never divides by zero even
    // without any win. A longest mean of 125 seconds gives an axis up to 180.
    float longest = 60.0f;
    for (const BalanceRow& row : p_rows) {
        levels.insert(row.level);
        tiers.insert(row.tier);
        longest = std::max(longest, row.meanWinSeconds.value_or(0.0f));
    }
    // The time axis in whole minutes.
    const float top = std::ceil(longest / 60.0f) * 60.0f;
    // An empty set has no first element to read, so an empty table falls back to level 1 and still
    // gives a valid chart.
    const int first = levels.empty() ? 1 : *levels.begin();
    const int last = levels.empty() ? 1 : *levels.rbegin();
    const float plotW = kWidth - kLeft - kRight, plotH = kHeight - kTop - kBottom;
    auto x = [&](int p_level) {
        // A single level sits in the middle, at 410, as the spread formula would divide by zero.
        // With levels 1 to 5, level 2 lands at 70 + 680 / 4 = 240.
        return last == first ? kLeft + plotW / 2.0f
                             : kLeft + plotW * static_cast<float>(p_level - first) /
                                           static_cast<float>(last - first);
    };
    // SVG y grows downwards, so the share is turned round: 0 seconds lies at 460 and the top of
    // the axis at 40. With an axis up to 180, 90 seconds lies at 250.
    auto y = [&](float p_seconds) { return kTop + plotH * (1.0f - p_seconds / top); };
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Fixed(kWidth, 0) +
                      "\" height=\"" + Fixed(kHeight, 0) +
                      "\" font-family=\"sans-serif\" font-size=\"13\">\n";
    svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    svg += "<text x=\"" + Fixed(kLeft, 0) +
           "\" y=\"24\" font-size=\"16\">Balance bot: mean time to win per level</text>\n";
    // One grid line per minute. The half second of slack keeps float rounding from dropping the
    // top line.
    for (float s = 0.0f; s <= top + 0.5f; s += 60.0f) {
        svg += "<line x1=\"" + Fixed(kLeft, 1) + "\" y1=\"" + Fixed(y(s), 1) + "\" x2=\"" +
               Fixed(kLeft + plotW, 1) + "\" y2=\"" + Fixed(y(s), 1) +
               "\" stroke=\"#ddd\"/>\n<text x=\"" + Fixed(kLeft - 8, 1) + "\" y=\"" +
               Fixed(y(s) + 4, 1) + "\" text-anchor=\"end\">" + Fixed(s / 60.0f, 0) +
               " min</text>\n";
    }
    for (int level : levels) {
        svg += "<text x=\"" + Fixed(x(level), 1) + "\" y=\"" + Fixed(kTop + plotH + 20, 1) +
               "\" text-anchor=\"middle\">" + std::to_string(level) + "</text>\n";
    }
    svg += "<text x=\"" + Fixed(kLeft + plotW / 2, 1) + "\" y=\"" + Fixed(kHeight - 14, 1) +
           "\" text-anchor=\"middle\">level</text>\n";
    int legend = 0;
    for (int tier : tiers) {
        // After seven tiers the colours repeat.
        const std::string colour = kColours[static_cast<size_t>(legend) % std::size(kColours)];
        std::string points;
        for (const BalanceRow& row : p_rows) {
            // Rows without a win add no point, so the line runs straight from one won level to the
            // next. Points follow the order of p_rows, which must be rising by level, as
            // SummarisePlays delivers it, or the line doubles back.
            if (row.tier == tier && row.meanWinSeconds)
                points += Fixed(x(row.level), 1) + "," + Fixed(y(*row.meanWinSeconds), 1) + " ";
        }
        svg += "<polyline fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"2\" points=\"" +
               points + "\"/>\n";
        for (const BalanceRow& row : p_rows) {
            if (row.tier != tier)
                continue;
            const float px = x(row.level);
            // A row without a win is drawn at the top edge of the chart, so the level does not
            // vanish.
            const float py = y(row.meanWinSeconds.value_or(top));
            svg += "<circle cx=\"" + Fixed(px, 1) + "\" cy=\"" + Fixed(py, 1) +
                   "\" r=\"3\" fill=\"" + colour + "\"/>\n";
            // A win rate of 0.75 gives arms of 6, and no win at all gives 12.
            if (row.wins < row.plays) {
                // A cross for losses, its size growing with their share.
                const float r = 4.0f + 8.0f * (1.0f - row.winRate);
                svg += "<path d=\"M" + Fixed(px - r, 1) + "," + Fixed(py - r, 1) + " L" +
                       Fixed(px + r, 1) + "," + Fixed(py + r, 1) + " M" + Fixed(px - r, 1) + "," +
                       Fixed(py + r, 1) + " L" + Fixed(px + r, 1) + "," + Fixed(py - r, 1) +
                       "\" stroke=\"#d62728\" stroke-width=\"2\"/>\n";
            }
        }
        // Legend entries are 22 apart: the first tier is at 50, the third at 94.
        const float ly = kTop + 10.0f + 22.0f * static_cast<float>(legend);
        const float lx = kLeft + plotW + 20.0f;
        svg += "<line x1=\"" + Fixed(lx, 1) + "\" y1=\"" + Fixed(ly, 1) + "\" x2=\"" +
               Fixed(lx + 24, 1) + "\" y2=\"" + Fixed(ly, 1) + "\" stroke=\"" + colour +
               "\" stroke-width=\"2\"/>\n<text x=\"" + Fixed(lx + 30, 1) + "\" y=\"" +
               Fixed(ly + 4, 1) + "\">tier " + std::to_string(tier) + "</text>\n";
        ++legend;
    }
    // legend now equals the number of tiers, so the entry for losses falls just below the last of
    // them.
    const float ly = kTop + 10.0f + 22.0f * static_cast<float>(legend);
    const float lx = kLeft + plotW + 20.0f;
    svg += "<path d=\"M" + Fixed(lx + 6, 1) + "," + Fixed(ly - 6, 1) + " L" + Fixed(lx + 18, 1) +
           "," + Fixed(ly + 6, 1) + " M" + Fixed(lx + 6, 1) + "," + Fixed(ly + 6, 1) + " L" +
           Fixed(lx + 18, 1) + "," + Fixed(ly - 6, 1) +
           "\" stroke=\"#d62728\" stroke-width=\"2\"/>\n<text x=\"" + Fixed(lx + 30, 1) +
           "\" y=\"" + Fixed(ly + 4, 1) + "\">losses</text>\n";
    svg += "</svg>\n";
    return svg;
}

}  // namespace game
