#pragma once
// How definition cells are read as numbers and lists. Every reader of a sheet goes through
// these, so a five-level list or an integer list means the same everywhere.
#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace game {

// Upgrade levels 0 to 4: every per-level list has exactly this many values.
inline constexpr int UPGRADE_LEVELS = 5;

// A base-10 32-bit integer; surrounding blanks and one leading sign are accepted.
std::optional<int> ParseInt(std::string_view p_text);

// A 32-bit float written with a point (exponents accepted); surrounding blanks and one leading
// sign are accepted; infinities, NaN and out-of-range values are not.
std::optional<float> ParseFloat(std::string_view p_text);

// The cell split at every comma, each piece read as a decimal; a piece that does not parse
// reads as 0. One value per piece, so the empty text gives one 0.
std::vector<float> StringArrayToFloats(std::string_view p_text);

// The five-level list: value k is piece k when the list has it, otherwise the last piece
// (0 for an empty list).
std::array<float, UPGRADE_LEVELS> ReadLevelValues(std::string_view p_text);

// The integer-list rule: piece p_level, or the last piece when p_level is past the end (a
// negative level reads piece 0). Null when that piece is not an integer.
std::optional<int> ReadIntegerListValue(std::string_view p_text, int p_level);

// A wave's "Time {n}" cell in seconds: 0 or less, or a text that does not parse, means the wave
// never comes (99999 s).
inline constexpr float NEVER_SECONDS = 99999.0f;
float ReadWaveTime(std::string_view p_text);

// Speeds in the sheets are tenths of a world unit per second.
inline float TenthsToSpeed(int p_tenths) {
    return static_cast<float>(p_tenths / 10.0);
}

}  // namespace game
