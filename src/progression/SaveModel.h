#pragma once
// Writes a player model's file. A failed write is logged and the model in memory stays as it
// is: the player keeps playing, and the old file (written atomically) is still whole.
#include <string>

#include "persistence/LocalStoreExtension.h"
#include "platform/Handle.h"
#include "platform/Log.h"

namespace game {

template <class Model>
void SaveModel(const platform::Handle<LocalStoreExtension>& p_store, const Model& p_model) {
    LocalStoreExtension* store = p_store.Get();
    if (!store) {
        platform::Log::Error(std::string(Model::Name) + " not saved: no local store");
        return;
    }
    try {
        store->SaveJson(Model::Name, p_model);
    } catch (const LocalStoreError& e) {
        platform::Log::Error(e.what());
    }
}

}  // namespace game
