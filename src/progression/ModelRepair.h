#pragma once
// Every value a loaded player file has to give up is said in the log: the file, the entry, the
// old value and the new one, so that a player's lost coins can be traced.
#include <string>
#include <string_view>

#include "persistence/LocalStoreExtension.h"
#include "platform/Handle.h"
#include "platform/Log.h"

namespace game {

inline void LogRepair(const platform::Handle<LocalStoreExtension>& p_store, std::string_view p_file,
                      std::string_view p_entry, std::string_view p_old, std::string_view p_new) {
    const LocalStoreExtension* store = p_store.Get();
    const std::string file =
        store ? store->GetPath(std::string(p_file)).string() : std::string(p_file);
    platform::Log::Warning("Player file " + file + ": " + std::string(p_entry) + " was " +
                           std::string(p_old) + ", now " + std::string(p_new));
}

}  // namespace game
