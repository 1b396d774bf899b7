// Any text as the spreadsheet service's answer for one sheet, beside the shipped sheets: the
// check --pull-definitions runs before it writes anything. A set it accepts must load as the
// game's tables, with every value the game reads there to be read.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "SheetReads.h"
#include "definitions/DefinitionsExtension.h"
#include "definitions/SheetCheck.h"

namespace {

game::SheetTexts& Shipped() {
    static game::SheetTexts texts;
    return texts;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    for (const game::SheetSpec& sheet : game::SheetCatalogue())
        Shipped()[sheet.Name] = fuzz::ShippedFile("Definitions/" + sheet.Name + ".csv");
    fuzz::Require(game::CheckSheets(Shipped()).empty(), "the shipped sheets pass the check");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* p_data, std::size_t p_size) {
    const std::string body(fuzz::Text(p_data, p_size));
    // What the service says for a sheet not shared for reading is a failed download.
    if (body == "\"Incorrect Password.\"")
        return 0;
    const game::SheetSpec& sheet = fuzz::SheetFor(body);
    game::SheetTexts texts = Shipped();
    texts[sheet.Name] = body;
    if (!game::CheckSheets(texts).empty())
        return 0;
    game::DefinitionsExtension tables;
    const std::optional<std::string> error = tables.LoadTables(texts);
    fuzz::Require(!error, "a pulled set that passes the check loads: " + error.value_or(""));
    for (const game::SheetSpec& sheet : game::SheetCatalogue()) {
        fuzz::Require(fuzz::ReadEveryValue(*tables.Find(sheet.Name), sheet) == 0,
                      "every value of a pulled sheet that passes the check reads without an "
                      "error: " +
                          sheet.Name);
    }
    return 0;
}
