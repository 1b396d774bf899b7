// Any text as one definition sheet: the grammar, the table made of it, every value the game
// reads from it and the check that start-up and --check-assets run. Nothing may crash, and a
// sheet the check finds nothing wrong with loads and reads without an error.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "SheetReads.h"
#include "definitions/SheetCheck.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* p_data, std::size_t p_size) {
    const std::string text(fuzz::Text(p_data, p_size));
    const game::SheetSpec& sheet = fuzz::SheetFor(text);

    bool faultless = !game::FindNotText(sheet.Name, text);
    for (const game::SheetProblem& problem : game::CheckSheets({{sheet.Name, text}}))
        faultless = faultless && problem.Sheet != sheet.Name;

    game::Definition table(sheet.Name);
    try {
        table.Load(game::CSVStaticParser::ParseCSV(text));
    } catch (const game::CSVError& e) {
        fuzz::Require(!faultless, std::string("a sheet the check accepts parses: ") + e.what());
        return 0;
    } catch (const game::DefinitionError& e) {
        fuzz::Require(!faultless, std::string("a sheet the check accepts loads: ") + e.what());
        return 0;
    }
    const int errors = fuzz::ReadEveryValue(table, sheet);
    fuzz::Require(!faultless || errors == 0,
                  "every value of a sheet the check accepts reads without an error");
    // Columns the catalogue does not know, and rows past the sheet, read as something too.
    for (const auto& [name, number] : table.GetCSVColumns()) {
        for (int id : table.GetKeys())
            table.GetValue(id, name);
    }
    table.GetValue(-1, "Model");
    return 0;
}
