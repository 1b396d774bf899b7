#pragma once
// The sheet grammar: a comma-separated text becomes one row per line, keyed by the line's first
// cell. Empty cells are dropped, quoted commas and line breaks survive, "" reads as an
// apostrophe. A sheet whose first cells repeat cannot be read at all.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// One line of a sheet: its first cell, the cells after it, and where it started in the text
// (1-based, counting the text's own line breaks) so that errors can point at it.
struct CSVRow {
    std::string Key;
    std::vector<std::string> Values;
    int Line = 0;
};

// The rows in line order; no two share a key.
using CSVData = std::vector<CSVRow>;

// One line of a sheet as the grammar splits it, however many cells it kept.
struct CSVLine {
    std::vector<std::string> Cells;
    int Line = 0;
};

// A sheet that cannot be read: the message names the offending line.
class CSVError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CSVStaticParser {
public:
    // The comma split and the line split of the grammar, kept for readers of other sheets.
    static constexpr std::string_view SPLIT_RE = R"(,(?=(?:[^"]*"[^"]*")*(?![^"]*")))";
    static constexpr std::string_view LINE_SPLIT_RE = "\r\n|\n\r|\n|\r";
    static constexpr char TRIM_CHARS = '"';

    // Throws CSVError when two lines share their first cell.
    static CSVData ParseCSV(std::string_view p_csvString);
    // Every line with its non-empty cells decoded: nothing skipped, refused or logged, for
    // checks that name every fault of a sheet instead of stopping at the first.
    static std::vector<CSVLine> SplitCSV(std::string_view p_csvString);
    // Doubled quotes to apostrophes, then quoted line feeds and commas protected as "<br>" and
    // "<c>"; the result holds no double quote.
    static std::string ReformatReturnsInCSV(std::string_view p_text);
    // One cell: quotes trimmed at both ends, backslashes removed, "<br>" and "<c>" decoded.
    static std::string DecodeSpecialCharsFromCSV(std::string_view p_csvString);
};

}  // namespace game
