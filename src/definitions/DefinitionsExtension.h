#pragma once
// Owns every definition table of the game, read once from the shipped sheets
// ("Definitions/<Name>") when the extension initialises.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/AppExtension.h"
#include "definitions/Definition.h"
#include "definitions/SheetCheck.h"

namespace platform {
class Resources;
}

namespace game {

class DefinitionsExtension : public AppExtension {
public:
    Definition Tower{"Tower"};
    Definition CoinsPacks{"CoinsPacks"};
    Definition Character{"Character"};
    Definition Level{"Level"};
    Definition EnemyGroup{"EnemyGroup"};
    Definition EnemyWave{"EnemyWave"};
    Definition Enemy{"Enemy"};
    Definition Chests{"Chests"};
    Definition Blockers{"Blockers"};
    Definition Resource{"Resource"};
    Definition Cards{"Cards"};

    // Checks the eleven sheets and loads them. A set with problems (see SheetCheck) fails
    // start-up with a message naming every problem by sheet, line and column.
    void Initialize(std::function<void()> p_onComplete,
                    std::function<void(const std::string&)> p_onFailed) override;

    // Loads the tables in order, unchecked; stops at the first sheet that cannot be read and
    // returns why. Null when every table loaded.
    std::optional<std::string> LoadTables(const platform::Resources& p_resources);
    std::optional<std::string> LoadTables(const SheetTexts& p_sheets);

    // The table of that sheet name ("Tower"), or null.
    Definition* Find(std::string_view p_name);
};

}  // namespace game
