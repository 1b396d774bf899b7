/*
 * Checks the raw text of the sheets against the catalogue and lists each problem with its sheet,
 * line and column. For each catalogue entry, CheckSheets has a Checker read the text into rows and
 * test the cell values; only when all sheets are read does it test the references between them.
 * The problems gather in one list, which is sorted at the end. FindNotText runs before the text is
 * split, and the remaining functions load the sheets from resources or turn problems into lines.
 */
#include "definitions/SheetCheck.h"

#include <algorithm>
#include <set>

#include "definitions/CSVStaticParser.h"
#include "definitions/DefinitionValues.h"
#include "definitions/SheetCatalogue.h"
#include "platform/Log.h"
#include "platform/Resources.h"

namespace game {
namespace {

// Long enough to recognise a cell, short enough that a runaway one cannot flood a message.
constexpr std::size_t QUOTED_CELL_MAX = 40;

// A cell in a message: cut short, and a line break inside it shown as "\n", so that each
// problem stays one line.
std::string Quote(std::string_view p_cell) {
    std::size_t cut = p_cell.size();
    if (cut > QUOTED_CELL_MAX) {
        cut = QUOTED_CELL_MAX;
        // In UTF-8 the bytes after the first of a character have the top bits 10. If a two-byte
        // character starts at byte 39, byte 40 is such a byte, so the cut moves back to 39 and the
        // character is left out whole.
        while (cut > 0 && (static_cast<unsigned char>(p_cell[cut]) & 0xc0) == 0x80)
            --cut;  // not inside a character
    }
    std::string out = "\"";
    for (char c : p_cell.substr(0, cut))
        out += c == '\n' ? std::string("\\n") : std::string(1, c);
    return out + (cut < p_cell.size() ? "...\"" : "\"");
}

// The 1-based line of a byte of the raw text, counting CR LF, LF CR, LF and CR as one break
// each, as the sheet grammar does.
int LineAt(std::string_view p_text, std::size_t p_offset) {
    int line = 1;
    for (std::size_t i = 0; i < p_offset && i < p_text.size(); ++i) {
        const char c = p_text[i];
        if (c != '\r' && c != '\n')
            continue;
        ++line;
        if (i + 1 < p_offset && (p_text[i + 1] == '\r' || p_text[i + 1] == '\n') &&
            p_text[i + 1] != c)
            ++i;
    }
    return line;
}

// Where a double quote opens and never closes ("" is an escaped quote, not a pair), if one
// does: the grammar then reads the rest of the sheet as one cell.
std::optional<std::size_t> FindUnclosedQuote(std::string_view p_text) {
    // Holds the position of the quote that is open at the moment, and is empty outside quotes. In
    // a,"b""c" the quote at 2 opens, the pair at 4 and 5 is skipped and the quote at 7 closes, so
    // nothing is returned.
    std::optional<std::size_t> open;
    for (std::size_t i = 0; i < p_text.size(); ++i) {
        if (p_text[i] != '"')
            continue;
        if (i + 1 < p_text.size() && p_text[i + 1] == '"') {
            ++i;
            continue;
        }
        open = open ? std::nullopt : std::optional<std::size_t>(i);
    }
    return open;
}

// Empty pieces are kept so that positions stay true: "1,,2" gives "1", "" and "2", and an empty
// cell gives one empty piece. The pieces are views into p_cell, which must outlive them.
std::vector<std::string_view> SplitPieces(std::string_view p_cell) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = p_cell.find(',', start);
        // For the last piece comma is npos, and the huge length that results is cut by substr to
        // the end of the cell.
        pieces.push_back(p_cell.substr(start, comma - start));
        if (comma == std::string_view::npos)
            return pieces;
        start = comma + 1;
    }
}

// A data row that has a valid id not seen earlier in its sheet. Its line is kept because blank and
// rejected lines make it differ from the row's position in the list.
struct Row {
    int Id = 0;
    int Line = 0;
    std::vector<std::string> Cells;  // the id cell first, as in the header
};

// One sheet as far as it could be read.
struct ReadSheet {
    // Points into the catalogue, which lives until the program ends, so a ReadSheet can be moved
    // or copied freely.
    const SheetSpec* Entry = nullptr;  // the catalogue's entry for this sheet
    bool Readable = false;             // rows were read, so references into it can be checked
    int HeaderLine = 0;
    std::vector<std::string> Header;
    std::map<std::string, std::size_t, std::less<>> Columns;  // a repeated name: the later one
    std::vector<Row> Rows;
    // The ids of the kept rows, against which references from other sheets are looked up.
    std::set<int> Ids;

    // The cell of a column in a row; null when the header lacks the column, it is the id
    // column, or the row ends before it.
    const std::string* Cell(const Row& p_row, std::string_view p_column) const {
        auto column = Columns.find(p_column);
        if (column == Columns.end() || column->second == 0 || column->second >= p_row.Cells.size())
            return nullptr;
        return &p_row.Cells[column->second];
    }
};

// Gathers problems in the order they are found. Read comes first for a sheet, then CheckValues on
// its result; CheckReferences needs the results of all sheets, since a reference may point to a
// sheet that is read later.
class Checker {
public:
    std::vector<SheetProblem> Problems;

    ReadSheet Read(const SheetSpec& p_spec, const std::string* p_text);
    void CheckValues(const ReadSheet& p_sheet);
    void CheckReferences(const std::vector<ReadSheet>& p_sheets);

private:
    void Add(const SheetSpec& p_spec, int p_line, std::string_view p_column,
             std::string p_message) {
        Problems.push_back({p_spec.Name, p_line, std::string(p_column), std::move(p_message)});
    }
    void CheckValue(const ReadSheet& p_sheet, const Row& p_row, const ColumnSpec& p_column,
                    const std::string& p_cell);
    void CheckReference(const ReadSheet& p_sheet, const Row& p_row, std::string_view p_column,
                        const ReadSheet* p_target, bool p_zeroIsNone, std::string p_why = {});
};

ReadSheet Checker::Read(const SheetSpec& p_spec, const std::string* p_text) {
    ReadSheet sheet;
    sheet.Entry = &p_spec;
    if (!p_text) {
        Add(p_spec, 0, {}, "not found: Definitions/" + p_spec.Name);
        return sheet;
    }
    if (p_text->empty()) {
        Add(p_spec, 0, {}, "the sheet is empty");
        return sheet;
    }
    if (auto notText = FindNotText(p_spec.Name, *p_text)) {
        Problems.push_back(std::move(*notText));
        return sheet;
    }
    // Unlike the checks above, this one does not end the reading: the lines before the open quote
    // can still be checked in the same run.
    if (auto quote = FindUnclosedQuote(*p_text)) {
        Add(p_spec, LineAt(*p_text, *quote), {},
            "a double quote opens here and never closes, so the rest of the sheet reads as one "
            "cell");
    }

    std::map<int, int> lineOfId;
    // Counts rejected rows too, so that the message about missing data rows appears only for a
    // sheet that has nothing after its header.
    int dataLines = 0;
    for (CSVLine& line : CSVStaticParser::SplitCSV(*p_text)) {
        if (line.Cells.empty())
            continue;  // blank lines, such as the one after the final line feed, are harmless
        if (line.Cells.size() == 1) {
            Add(p_spec, line.Line, {},
                "the line holds a single cell " + Quote(line.Cells[0]) + ", so the game skips it");
            continue;
        }
        // The first line with two cells or more is taken as the header, wherever it stands; single
        // cells above it have been reported and skipped.
        if (sheet.Header.empty()) {
            sheet.HeaderLine = line.Line;
            sheet.Header = std::move(line.Cells);
            for (std::size_t i = 0; i < sheet.Header.size(); ++i) {
                // emplace does not replace an existing name, so a repeat is noticed here and then
                // pointed at the later column. With the header "ID,Price,Price", Price first maps
                // to 1 and ends at 2.
                if (!sheet.Columns.emplace(sheet.Header[i], i).second) {
                    Add(p_spec, line.Line, sheet.Header[i],
                        "the header names this column twice; the game reads only the later one");
                    sheet.Columns[sheet.Header[i]] = i;
                }
            }
            continue;
        }
        ++dataLines;
        const std::string& idColumn = sheet.Header[0];
        // A row of the wrong length is reported but kept, so its id still counts for references.
        // With 4 header names and 3 cells, the fourth column simply has no cell, and the value
        // check passes over it.
        if (line.Cells.size() != sheet.Header.size()) {
            const bool shorter = line.Cells.size() < sheet.Header.size();
            Add(p_spec, line.Line, {},
                "the row holds " + std::to_string(line.Cells.size()) +
                    " cells where the header has " + std::to_string(sheet.Header.size()) +
                    (shorter ? "; an empty cell moves every later cell one column to the left"
                             : "; the extra cells belong to no column"));
        }
        // A row without a valid id is dropped here: its other cells are not checked, and no
        // reference can find it.
        const std::optional<int> id = ParseInt(line.Cells[0]);
        if (!id) {
            Add(p_spec, line.Line, idColumn,
                Quote(line.Cells[0]) + " is not an integer row id, so the sheet cannot be loaded");
            continue;
        }
        if (auto [earlier, fresh] = lineOfId.emplace(*id, line.Line); !fresh) {
            Add(p_spec, line.Line, idColumn,
                "row id " + std::to_string(*id) + " repeats line " +
                    std::to_string(earlier->second));
            continue;
        }
        sheet.Ids.insert(*id);
        sheet.Rows.push_back({*id, line.Line, std::move(line.Cells)});
    }

    // Stops before the column check, which would otherwise report each expected column as missing.
    if (sheet.Header.empty()) {
        Add(p_spec, 0, {}, "no line holds two cells or more, so the sheet has no header");
        return sheet;
    }
    // Only columns the catalogue names are looked for; further columns in the header raise no
    // problem.
    for (const ColumnSpec& column : p_spec.Columns) {
        auto found = sheet.Columns.find(column.Name);
        if (found == sheet.Columns.end())
            Add(p_spec, sheet.HeaderLine, column.Name, "the header lacks this column");
        else if (found->second == 0)
            Add(p_spec, sheet.HeaderLine, column.Name,
                "this is the id column, which holds row ids, not values");
    }
    if (dataLines == 0)
        Add(p_spec, 0, {}, "the sheet has a header but no data rows");
    // With no row read, every reference into the sheet would only repeat that.
    sheet.Readable = !sheet.Rows.empty();
    return sheet;
}

void Checker::CheckValues(const ReadSheet& p_sheet) {
    for (const Row& row : p_sheet.Rows) {
        for (const ColumnSpec& column : p_sheet.Entry->Columns) {
            // A missing column or a short row is named once, not once per cell.
            if (const std::string* cell = p_sheet.Cell(row, column.Name))
                CheckValue(p_sheet, row, column, *cell);
        }
    }
}

// Tests one cell against its column's type. Each problem carries the row's line and the column's
// name, and a cell that cannot be parsed is not also tested for being negative.
void Checker::CheckValue(const ReadSheet& p_sheet, const Row& p_row, const ColumnSpec& p_column,
                         const std::string& p_cell) {
    auto report = [&](std::string p_message) {
        Add(*p_sheet.Entry, p_row.Line, p_column.Name, std::move(p_message));
    };
    // Takes a double because that holds each 32-bit integer and each float exactly, so one test
    // serves all number types.
    auto negative = [&](double p_value) { return p_value < 0 && !p_column.MayBeNegative; };
    switch (p_column.Type) {
        case ValueType::Integer: {
            const std::optional<int> value = ParseInt(p_cell);
            if (!value)
                report(Quote(p_cell) + " is not an integer");
            else if (negative(*value))
                report(Quote(p_cell) + " is negative");
            break;
        }
        case ValueType::Decimal: {
            const std::optional<float> value = ParseFloat(p_cell);
            if (!value)
                report(Quote(p_cell) + " is not a decimal number written with a point");
            else if (negative(*value))
                report(Quote(p_cell) + " is negative");
            break;
        }
        case ValueType::LevelList:
        case ValueType::IntegerList: {
            const bool integers = p_column.Type == ValueType::IntegerList;
            const std::vector<std::string_view> pieces = SplitPieces(p_cell);
            // Each piece is judged by itself, so one cell can give several problems. In "10,x,30"
            // the second piece is named as value 2 "x" of "10,x,30", counted from 1.
            for (std::size_t k = 0; k < pieces.size(); ++k) {
                std::optional<double> value;
                if (integers) {
                    if (auto i = ParseInt(pieces[k]))
                        value = *i;
                } else if (auto f = ParseFloat(pieces[k])) {
                    value = *f;
                }
                const std::string piece = "value " + std::to_string(k + 1) + " " +
                                          Quote(pieces[k]) + " of " + Quote(p_cell);
                if (!value)
                    report(piece + " is not " + (integers ? "an integer" : "a decimal number"));
                else if (negative(*value))
                    report(piece + " is negative");
            }
            break;
        }
        case ValueType::Text:
        case ValueType::Keyword:
            break;  // any text reads as something
    }
}

// Reports a cell whose id is missing from the target sheet. p_why is added to the end of the
// message, for targets that depend on more than the column.
void Checker::CheckReference(const ReadSheet& p_sheet, const Row& p_row, std::string_view p_column,
                             const ReadSheet* p_target, bool p_zeroIsNone, std::string p_why) {
    const std::string* cell = p_sheet.Cell(p_row, p_column);
    if (!cell || !p_target || !p_target->Readable)
        return;  // named already: the cell, or the sheet it points into
    const std::optional<int> id = ParseInt(*cell);
    // A cell that is no id, or a negative one, is named by the value check already.
    if (!id || *id < 0 || (*id == 0 && p_zeroIsNone) || p_target->Ids.count(*id))
        return;
    Add(*p_sheet.Entry, p_row.Line, p_column,
        Quote(*cell) + " names no row of " + p_target->Entry->Name + p_why);
}

void Checker::CheckReferences(const std::vector<ReadSheet>& p_sheets) {
    // Returns null for a name that no sheet has, which CheckReference takes as nothing to check.
    // The pointer leads into p_sheets, which does not change during this pass.
    auto find = [&](std::string_view p_name) -> const ReadSheet* {
        for (const ReadSheet& sheet : p_sheets) {
            if (sheet.Entry->Name == p_name)
                return &sheet;
        }
        return nullptr;
    };
    for (const ReadSheet& sheet : p_sheets) {
        for (const ColumnSpec& column : sheet.Entry->Columns) {
            if (column.RefersTo.empty())
                continue;
            const ReadSheet* target = find(column.RefersTo);
            for (const Row& row : sheet.Rows)
                CheckReference(sheet, row, column.Name, target, column.ZeroRefersToNone);
        }
    }
    // A card's Type decides which sheet its Object ID names.
    if (const ReadSheet* cards = find("Cards")) {
        for (const Row& row : cards->Rows) {
            const std::string* type = cards->Cell(row, Columns::Type);
            // Only the exact word "Tower" selects the Tower sheet; another word, or a Type cell
            // that is missing, selects Blockers. A 0 is not accepted as "none" for either.
            const bool tower = type && *type == "Tower";
            CheckReference(*cards, row, Columns::ObjectId, find(tower ? "Tower" : "Blockers"),
                           false, tower ? " (the card's Type is \"Tower\")" : "");
        }
    }
}

}  // namespace

std::string SheetProblem::ToString() const {
    std::string text = "Sheet " + Sheet;
    if (Line > 0)
        text += ", line " + std::to_string(Line);
    if (!Column.empty())
        text += ", column \"" + Column + "\"";
    return text + ": " + Message;
}

// Returns the first sign that the text is not UTF-8, or nothing. The byte-order mark is tested
// first because its bytes are not UTF-8 either, and the last loop would describe them less
// helpfully.
std::optional<SheetProblem> FindNotText(std::string_view p_sheet, std::string_view p_text) {
    const std::string sheet(p_sheet);
    if (p_text.starts_with("\xff\xfe") || p_text.starts_with("\xfe\xff")) {
        return SheetProblem{sheet,
                            0,
                            {},
                            "the text is UTF-16 (it starts with a UTF-16 byte-order mark), not "
                            "UTF-8; save the sheet as UTF-8"};
    }
    // A NUL byte is a valid UTF-8 character by itself, so it needs a search of its own.
    if (const std::size_t nul = p_text.find('\0'); nul != std::string_view::npos) {
        return SheetProblem{sheet,
                            LineAt(p_text, nul),
                            {},
                            "the text holds NUL bytes, so it is not UTF-8 text (UTF-16 without a "
                            "byte-order mark looks like this); save the sheet as UTF-8"};
    }
    // Moves on by whole characters, since a byte from the middle of one is not valid by itself. A
    // length of 0 is treated as an invalid sequence, which also keeps the loop from standing
    // still.
    for (std::size_t i = 0; i < p_text.size();) {
        const int length = platform::Utf8CharLength(p_text.substr(i));
        if (length == 0) {
            static constexpr char digits[] = "0123456789abcdef";
            // Unsigned, so that the shift gives an index from 0 to 15: the byte 0xe9 gives 14 and
            // 9, shown as "e9".
            const auto byte = static_cast<unsigned char>(p_text[i]);
            return SheetProblem{sheet,
                                LineAt(p_text, i),
                                {},
                                std::string("the text holds the byte 0x") + digits[byte >> 4] +
                                    digits[byte & 0xf] +
                                    ", which is not UTF-8 there; save the sheet as UTF-8"};
        }
        i += static_cast<std::size_t>(length);
    }
    return std::nullopt;
}

// Goes through the catalogue, not the map: a sheet missing from the map is reported, and an entry
// in the map that the catalogue does not name is ignored.
std::vector<SheetProblem> CheckSheets(const SheetTexts& p_sheets) {
    Checker checker;
    std::vector<ReadSheet> sheets;
    for (const SheetSpec& spec : SheetCatalogue()) {
        auto text = p_sheets.find(spec.Name);
        sheets.push_back(checker.Read(spec, text == p_sheets.end() ? nullptr : &text->second));
        checker.CheckValues(sheets.back());
    }
    checker.CheckReferences(sheets);

    auto order = [](const SheetProblem& p_problem) {
        const auto& catalogue = SheetCatalogue();
        const auto sheet =
            std::find_if(catalogue.begin(), catalogue.end(),
                         [&](const SheetSpec& s) { return s.Name == p_problem.Sheet; });
        return std::pair(sheet - catalogue.begin(), p_problem.Line);
    };
    // The sort is stable, so problems on the same line keep the order in which they were found,
    // values before references.
    std::stable_sort(
        checker.Problems.begin(), checker.Problems.end(),
        [&](const SheetProblem& a, const SheetProblem& b) { return order(a) < order(b); });
    // The list is a member of a local object, which a plain return would copy.
    return std::move(checker.Problems);
}

SheetTexts ReadSheets(const platform::Resources& p_resources) {
    SheetTexts texts;
    for (const SheetSpec& spec : SheetCatalogue()) {
        // A sheet that cannot be loaded is left out of the map, and CheckSheets then reports it as
        // not found.
        if (std::optional<std::string> text = p_resources.LoadText("Definitions/" + spec.Name))
            texts.emplace(spec.Name, std::move(*text));
    }
    return texts;
}

// Reads and checks the sheets in the resources and gives one line of text per problem; an empty
// result means that none was found.
std::vector<std::string> CheckSheetAssets(const platform::Resources& p_resources) {
    std::vector<std::string> lines;
    for (const SheetProblem& problem : CheckSheets(ReadSheets(p_resources)))
        lines.push_back(problem.ToString());
    return lines;
}

}  // namespace game
