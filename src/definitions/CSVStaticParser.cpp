/*
 * Turns sheet text into keyed rows in stages: doubled quotes become apostrophes, quoted breaks and
 * commas become markers, and only then is the text cut into lines and cells. Each cell is decoded
 * last, which turns the markers back into characters. ParseCSV builds on SplitCSV and adds the key
 * rules. Offsets of the hidden breaks travel alongside, so that errors name the line of the source
 * text.
 */
#include "definitions/CSVStaticParser.h"

#include <set>

#include "platform/Log.h"

namespace game {
namespace {

// One pass from left to right; inserted text is not searched again. p_from must not be empty, or
// the search would never advance.
void ReplaceAll(std::string& p_text, std::string_view p_from, std::string_view p_to) {
    std::string out;
    out.reserve(p_text.size());
    std::size_t start = 0;
    while (true) {
        const std::size_t at = p_text.find(p_from, start);
        if (at == std::string::npos)
            break;
        out.append(p_text, start, at - start);
        out.append(p_to);
        start = at + p_from.size();
    }
    out.append(p_text, start, std::string::npos);
    p_text = std::move(out);
}

// Step 2 of the grammar; p_hiddenBreaks receives the offsets in the result where a quoted line
// feed was turned into "<br>", so that line numbers can still count it.
std::string ProtectQuoted(const std::string& p_text, std::vector<std::size_t>* p_hiddenBreaks) {
    if (p_text.find('"') == std::string::npos)
        return p_text;
    std::string out;
    out.reserve(p_text.size() + 16);
    bool quoted = false;
    for (char c : p_text) {
        // Quotes only switch the state and are not copied to the result. An unclosed quote stays
        // in force to the end of the text.
        if (c == '"') {
            quoted = !quoted;
        } else if (quoted && c == '\n') {
            if (p_hiddenBreaks)
                p_hiddenBreaks->push_back(out.size());
            out += "<br>";
        } else if (quoted && c == ',') {
            out += "<c>";
        } else {
            out += c;
        }
    }
    return out;
}

// A view into the text being split, which must outlive it and stay unchanged, with its start
// offset there.
struct Line {
    std::string_view text;
    std::size_t offset;
};

// Splits at CR LF, LF CR, LF or CR, tried in that order at each position; a text ending in a
// break gives a final empty line.
std::vector<Line> SplitLines(std::string_view p_text) {
    std::vector<Line> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < p_text.size()) {
        const char c = p_text[i];
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        lines.push_back({p_text.substr(start, i - start), start});
        const bool pair = i + 1 < p_text.size() && ((c == '\r' && p_text[i + 1] == '\n') ||
                                                    (c == '\n' && p_text[i + 1] == '\r'));
        i += pair ? 2 : 1;
        start = i;
    }
    lines.push_back({p_text.substr(start), start});
    return lines;
}

std::vector<std::string_view> SplitCells(std::string_view p_line) {
    std::vector<std::string_view> cells;
    std::size_t start = 0;
    while (start <= p_line.size()) {
        std::size_t comma = p_line.find(',', start);
        if (comma == std::string_view::npos)
            comma = p_line.size();
        // Empty cells are dropped, so later ones move left: "a,,b" gives the two cells "a" and
        // "b".
        if (comma > start)
            cells.push_back(p_line.substr(start, comma - start));
        start = comma + 1;
    }
    return cells;
}

}  // namespace

std::string CSVStaticParser::ReformatReturnsInCSV(std::string_view p_text) {
    std::string text(p_text);
    ReplaceAll(text, "\"\"", "'");
    return ProtectQuoted(text, nullptr);
}

// Trims both ends, removes every backslash, then restores the markers. A "<br>" or "<c>" typed
// literally in the sheet is converted as well.
std::string CSVStaticParser::DecodeSpecialCharsFromCSV(std::string_view p_csvString) {
    std::size_t first = 0;
    while (first < p_csvString.size() && p_csvString[first] == TRIM_CHARS)
        ++first;
    std::size_t last = p_csvString.size();
    while (last > first && p_csvString[last - 1] == TRIM_CHARS)
        --last;
    std::string cell;
    cell.reserve(last - first);
    for (std::size_t i = first; i < last; ++i) {
        if (p_csvString[i] != '\\')
            cell += p_csvString[i];
    }
    ReplaceAll(cell, "<br>", "\n");
    ReplaceAll(cell, "<c>", ",");
    return cell;
}

std::vector<CSVLine> CSVStaticParser::SplitCSV(std::string_view p_csvString) {
    std::string text(p_csvString);
    // Has to come before the quotes are interpreted, or a doubled quote would close and reopen the
    // cell. "say ""hi"", ok" in quotes becomes say 'hi'<c> ok, which stays one cell.
    ReplaceAll(text, "\"\"", "'");
    std::vector<std::size_t> hiddenBreaks;
    text = ProtectQuoted(text, &hiddenBreaks);

    std::vector<CSVLine> lines;
    std::size_t hiddenBefore = 0;
    int lineIndex = 0;
    for (const Line& line : SplitLines(text)) {
        // Both offset lists ascend, so one index serves all lines. If the first row holds a quoted
        // break, the second row has one hidden break before it and gets 2 + 1 = 3, its line in the
        // source.
        while (hiddenBefore < hiddenBreaks.size() && hiddenBreaks[hiddenBefore] < line.offset)
            ++hiddenBefore;
        CSVLine& out = lines.emplace_back();
        out.Line = ++lineIndex + static_cast<int>(hiddenBefore);
        for (std::string_view cell : SplitCells(line.text))
            out.Cells.push_back(DecodeSpecialCharsFromCSV(cell));
    }
    return lines;
}

CSVData CSVStaticParser::ParseCSV(std::string_view p_csvString) {
    CSVData rows;
    std::set<std::string, std::less<>> keys;
    for (CSVLine& line : SplitCSV(p_csvString)) {
        // Blank lines end up here too, including the empty one after a final break. They were
        // already counted, so later line numbers stay right.
        if (line.Cells.size() < 2) {
            platform::Log::Warning("Invalid GoogleSheet data no values.");
            continue;
        }
        CSVRow row;
        row.Line = line.Line;
        row.Key = std::move(line.Cells.front());
        // The row "hp,10,20" gives the key "hp" and the values "10" and "20".
        row.Values.assign(std::make_move_iterator(line.Cells.begin() + 1),
                          std::make_move_iterator(line.Cells.end()));
        // A repeated key abandons the whole parse: the exception leaves the caller with no rows.
        // The first row takes part in this check like any other.
        if (!keys.insert(row.Key).second) {
            throw CSVError("line " + std::to_string(row.Line) + " repeats the first cell \"" +
                           row.Key + "\"");
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace game
