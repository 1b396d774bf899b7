#pragma once
// The playable characters' levels, kept in the file "Characters" (ids 1 engineer, 2 builder,
// 3 carrier). Nothing else in the game reads them yet.
#include <vector>

#include "platform/Handle.h"
#include "progression/PlayerRecords.h"

namespace game {

class LocalStoreExtension;

class CharactersModel {
public:
    static constexpr const char* Name = "Characters";

    std::vector<CharacterData> Characters;

    static constexpr auto Fields() {
        return std::make_tuple(platform::Field("Characters", &CharactersModel::Characters));
    }

    // Keeps any loaded list that is not empty; an empty one becomes ids 1, 2, 3 at levels
    // 1, 1, 0. p_fromFile: the list was read from the player file, so a repair is logged.
    void Init(platform::Handle<LocalStoreExtension> p_localStoreExtension, bool p_fromFile = false);
    // Characters 1 and 2 back to level 1.
    void SetDefaultValues();
    CharacterData* Get(int p_id);
    void Reset();
    void Save();

private:
    platform::Handle<LocalStoreExtension> _localStoreExtension;
};

}  // namespace game
