/*
 * Fills in, looks up and saves the characters' levels. Init has to run before Save or Reset, since
 * it supplies the store they write through.
 */
#include "progression/CharactersModel.h"

#include "progression/ModelRepair.h"
#include "progression/SaveModel.h"

namespace game {

void CharactersModel::Init(platform::Handle<LocalStoreExtension> p_localStoreExtension,
                           bool p_fromFile) {
    // Stored before the check below because LogRepair takes the store from the member; the
    // parameter has been moved from.
    _localStoreExtension = std::move(p_localStoreExtension);
    if (!Characters.empty())
        return;
    if (p_fromFile)
        LogRepair(_localStoreExtension, Name, "Characters", "empty", "the 3 default characters");
    for (int id = 1; id <= 3; ++id)
        Characters.push_back({id, 0});
    SetDefaultValues();
}

void CharactersModel::SetDefaultValues() {
    // An id missing from a loaded list is skipped, not added, and character 3 keeps its level.
    for (int id : {1, 2}) {
        if (CharacterData* character = Get(id))
            character->Level = 1;
    }
}

// The first match wins. The pointer goes into the vector, so adding characters can invalidate it.
CharacterData* CharactersModel::Get(int p_id) {
    for (CharacterData& character : Characters) {
        if (character.Id == p_id)
            return &character;
    }
    return nullptr;
}

void CharactersModel::Reset() {
    SetDefaultValues();
    Save();
}

void CharactersModel::Save() {
    SaveModel(_localStoreExtension, *this);
}

}  // namespace game
