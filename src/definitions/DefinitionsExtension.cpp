/*
 * Reads the shipped sheets, checks them and fills the game's tables, reporting the outcome as an
 * error text or none. Initialize calls LoadTables only when the check finds no problem; LoadTables
 * then parses each sheet and replaces its table.
 */
#include "definitions/DefinitionsExtension.h"

#include <array>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"

namespace game {

// Calls one of the two callbacks, if that one is set, before returning. Problems found by the
// check leave the tables untouched.
void DefinitionsExtension::Initialize(std::function<void()> p_onComplete,
                                      std::function<void(const std::string&)> p_onFailed) {
    const SheetTexts sheets = ReadSheets(GetEngine().GetResources());
    std::optional<std::string> error;
    // Checked first: parsing alone accepts sheets whose values the game cannot read.
    if (const std::vector<SheetProblem> problems = CheckSheets(sheets); !problems.empty()) {
        std::string list;
        // Each problem gets its own log line and a place in the joined message: problems A and B
        // end up as "The definition sheets have 2 problems: A; B".
        for (const SheetProblem& problem : problems) {
            platform::Log::Error(problem.ToString());
            list += (list.empty() ? "" : "; ") + problem.ToString();
        }
        error = "The definition sheets have " + std::to_string(problems.size()) +
                (problems.size() == 1 ? " problem: " : " problems: ") + list;
    } else {
        error = LoadTables(sheets);
    }
    if (error) {
        if (p_onFailed)
            p_onFailed(*error);
        return;
    }
    if (p_onComplete)
        p_onComplete();
}

std::optional<std::string> DefinitionsExtension::LoadTables(
    const platform::Resources& p_resources) {
    return LoadTables(ReadSheets(p_resources));
}

std::optional<std::string> DefinitionsExtension::LoadTables(const SheetTexts& p_sheets) {
    const std::array<Definition*, 11> tables = {&Tower,      &CoinsPacks, &Character, &Level,
                                                &EnemyGroup, &EnemyWave,  &Enemy,     &Chests,
                                                &Blockers,   &Resource,   &Cards};
    // Loading is not all or nothing: tables before the failing sheet keep their new rows, while
    // that one and the later ones keep their old content.
    for (Definition* table : tables) {
        auto text = p_sheets.find(table->GetName());
        if (text == p_sheets.end())
            return "Sheet " + table->GetName() + " not found: Definitions/" + table->GetName();
        if (auto notText = FindNotText(table->GetName(), text->second))
            return notText->ToString();
        try {
            // Filled aside and moved in only on success, so a throw leaves the table as it was.
            // The name is passed along because the move replaces it too.
            Definition loaded(table->GetName());
            loaded.Load(CSVStaticParser::ParseCSV(text->second));
            *table = std::move(loaded);
        } catch (const CSVError& e) {
            // The parser does not know which sheet it reads, so the name is added here; a
            // DefinitionError from Load already carries it.
            return "Sheet " + table->GetName() + ", " + e.what();
        } catch (const DefinitionError& e) {
            return e.what();
        }
    }
    return std::nullopt;
}

// The pointer refers to a member, so it stays valid across reloads for as long as the extension
// lives.
Definition* DefinitionsExtension::Find(std::string_view p_name) {
    for (Definition* table : {&Tower, &CoinsPacks, &Character, &Level, &EnemyGroup, &EnemyWave,
                              &Enemy, &Chests, &Blockers, &Resource, &Cards}) {
        if (table->GetName() == p_name)
            return table;
    }
    return nullptr;
}

}  // namespace game
