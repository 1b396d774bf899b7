#pragma once
// The sheets side of the targets: which catalogue sheet a text stands for, and every value the
// game reads from a loaded table, through the readers the game uses.
#include <algorithm>
#include <string>
#include <string_view>

#include "definitions/CSVStaticParser.h"
#include "definitions/Definition.h"
#include "definitions/SheetCatalogue.h"
#include "platform/Log.h"

namespace fuzz {

// The catalogue sheet whose columns the text's header names most of (the first on a tie), so
// that a shipped sheet, and most of what grows from it, is read as itself.
inline const game::SheetSpec& SheetFor(std::string_view p_text) {
    const auto& catalogue = game::SheetCatalogue();
    std::vector<std::string> header;
    for (game::CSVLine& line : game::CSVStaticParser::SplitCSV(p_text)) {
        if (line.Cells.size() >= 2) {
            header = std::move(line.Cells);
            break;
        }
    }
    const game::SheetSpec* best = &catalogue.front();
    std::size_t bestCount = 0;
    for (const game::SheetSpec& spec : catalogue) {
        const auto count = static_cast<std::size_t>(
            std::count_if(spec.Columns.begin(), spec.Columns.end(), [&](const auto& p_column) {
                return std::find(header.begin(), header.end(), p_column.Name) != header.end();
            }));
        if (count > bestCount) {
            best = &spec;
            bestCount = count;
        }
    }
    return *best;
}

// Reads every catalogued column of every row as the game parses it; the number of errors the
// readers logged.
inline int ReadEveryValue(const game::Definition& p_table, const game::SheetSpec& p_spec) {
    int errors = 0;
    const platform::Log::Sink previous =
        platform::Log::SetSink([&](platform::LogLevel p_level, std::string_view) {
            errors += p_level == platform::LogLevel::Error;
        });
    for (int id : p_table.GetKeys()) {
        for (const game::ColumnSpec& column : p_spec.Columns) {
            switch (column.Type) {
                case game::ValueType::Integer:
                    p_table.GetInt(id, column.Name);
                    break;
                case game::ValueType::Decimal:
                    p_table.GetFloat(id, column.Name);
                    break;
                case game::ValueType::LevelList:
                    p_table.GetLevelValues(id, column.Name);
                    break;
                case game::ValueType::IntegerList:
                    for (int level = 0; level < game::UPGRADE_LEVELS; ++level)
                        p_table.GetIntegerListValue(id, column.Name, level);
                    break;
                case game::ValueType::Text:
                case game::ValueType::Keyword:
                    p_table.GetValue(id, column.Name);
                    break;
            }
        }
    }
    platform::Log::SetSink(previous);
    return errors;
}

}  // namespace fuzz
