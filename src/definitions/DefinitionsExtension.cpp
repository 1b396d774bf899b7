#include "definitions/DefinitionsExtension.h"

#include <array>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"

namespace game {

void DefinitionsExtension::Initialize(std::function<void()> p_onComplete,
                                      std::function<void(const std::string&)> p_onFailed) {
    if (auto error = LoadTables(GetEngine().GetResources())) {
        platform::Log::Error(*error);
        if (p_onFailed)
            p_onFailed(*error);
        return;
    }
    if (p_onComplete)
        p_onComplete();
}

std::optional<std::string> DefinitionsExtension::LoadTables(
    const platform::Resources& p_resources) {
    const std::array<Definition*, 11> tables = {&Tower,      &CoinsPacks, &Character, &Level,
                                                &EnemyGroup, &EnemyWave,  &Enemy,     &Chests,
                                                &Blockers,   &Resource,   &Cards};
    for (Definition* table : tables) {
        const std::string path = "Definitions/" + table->GetName();
        const std::optional<std::string> text = p_resources.LoadText(path);
        if (!text)
            return "Sheet " + table->GetName() + " not found: " + path;
        try {
            Definition loaded(table->GetName());
            loaded.Load(CSVStaticParser::ParseCSV(*text));
            *table = std::move(loaded);
        } catch (const CSVError& e) {
            return "Sheet " + table->GetName() + ", " + e.what();
        } catch (const DefinitionError& e) {
            return e.what();
        }
    }
    return std::nullopt;
}

Definition* DefinitionsExtension::Find(std::string_view p_name) {
    for (Definition* table : {&Tower, &CoinsPacks, &Character, &Level, &EnemyGroup, &EnemyWave,
                              &Enemy, &Chests, &Blockers, &Resource, &Cards}) {
        if (table->GetName() == p_name)
            return table;
    }
    return nullptr;
}

}  // namespace game
