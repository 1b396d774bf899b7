#pragma once
// Owns every definition table of the game, read once from the shipped sheets
// ("Definitions/<Name>") when the extension initialises.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/AppExtension.h"
#include "definitions/Definition.h"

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

    // Loads the eleven tables; a sheet that is missing or cannot be read fails start-up with a
    // message naming it.
    void Initialize(std::function<void()> p_onComplete,
                    std::function<void(const std::string&)> p_onFailed) override;

    // Loads the tables in order from p_resources; stops at the first sheet that cannot be
    // read and returns why. Null when every table loaded.
    std::optional<std::string> LoadTables(const platform::Resources& p_resources);

    // The table of that sheet name ("Tower"), or null.
    Definition* Find(std::string_view p_name);
};

}  // namespace game
