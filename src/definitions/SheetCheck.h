#pragma once
// Holds a set of definition sheets against the catalogue before the game reads them: every
// fault the game would otherwise meet later, one by one or not at all (a value read as 0, a
// row shifted by an empty cell, a wave naming no wave), named by sheet, line and column.
// The same check serves start-up, the --check-assets command and any set of sheets fetched
// from elsewhere.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Resources;
}

namespace game {

struct SheetProblem {
    std::string Sheet;
    int Line = 0;        // 1-based line of the sheet's text; 0 for the sheet as a whole
    std::string Column;  // empty for the line as a whole
    std::string Message;

    // "Sheet Tower, line 3, column \"Tower Cost\": \"abc\" is not an integer"
    std::string ToString() const;
};

// Sheet name ("Tower") to the sheet's whole text.
using SheetTexts = std::map<std::string, std::string, std::less<>>;

// Every problem of the set, by sheet in catalogue order and then by line; empty when the game
// can read every value it asks for. Sheets the catalogue does not name are ignored.
std::vector<SheetProblem> CheckSheets(const SheetTexts& p_sheets);

// Why p_text is not UTF-8 text (a UTF-16 byte-order mark, NUL bytes, bytes UTF-8 does not
// have), with the line where that shows; null when it is.
std::optional<SheetProblem> FindNotText(std::string_view p_sheet, std::string_view p_text);

// The catalogue's sheets as the game finds them ("Definitions/<Name>"); a sheet that is not
// there is left out, and CheckSheets names it.
SheetTexts ReadSheets(const platform::Resources& p_resources);

// The problems of the sheets under p_resources, one readable line each: the sheets' entry in
// the --check-assets list.
std::vector<std::string> CheckSheetAssets(const platform::Resources& p_resources);

}  // namespace game
