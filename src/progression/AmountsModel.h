#pragma once
// What the currencies and cards models share: a list of {Id, Amount} entries of a fixed shape,
// read through the first entry with an id, changed by signed deltas that stop at the ends of the
// int range, and written whole after every change. The list is the model's first field; the
// model raises its own change event with what ChangeAmount returns.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "platform/Handle.h"
#include "platform/Log.h"
#include "progression/ModelRepair.h"
#include "progression/SaveModel.h"

namespace game {

class LocalStoreExtension;

template <class Model, class Entry>
class AmountsModel {
public:
    // The first entry with that id, or null.
    Entry* Get(int p_id) {
        for (Entry& entry : Entries()) {
            if (entry.Id == p_id)
                return &entry;
        }
        return nullptr;
    }
    const Entry* Get(int p_id) const { return const_cast<AmountsModel*>(this)->Get(p_id); }
    // 0 for an id the model does not hold.
    int GetAmount(int p_id) const {
        const Entry* entry = Get(p_id);
        return entry ? entry->Amount : 0;
    }
    // Writes the file; a failed write is logged and the amounts in memory stay.
    void Save() { SaveModel(_localStoreExtension, static_cast<const Model&>(*this)); }

protected:
    // Keeps a loaded list of exactly the default length; anything else becomes p_ids at 0. A
    // negative amount read from the file becomes 0. With p_fromFile every repair is logged.
    void InitEntries(platform::Handle<LocalStoreExtension> p_localStoreExtension,
                     std::span<const int> p_ids, bool p_fromFile) {
        _localStoreExtension = std::move(p_localStoreExtension);
        std::vector<Entry>& entries = Entries();
        if (entries.size() == p_ids.size()) {
            for (std::size_t i = 0; i < entries.size(); ++i) {
                if (entries[i].Amount >= 0)
                    continue;
                if (p_fromFile) {
                    LogRepair(_localStoreExtension, Model::Name,
                              ListName() + "[" + std::to_string(i) + "].Amount",
                              std::to_string(entries[i].Amount), "0");
                }
                entries[i].Amount = 0;
            }
            return;
        }
        if (p_fromFile) {
            LogRepair(_localStoreExtension, Model::Name, ListName(),
                      std::to_string(entries.size()) + " entries",
                      "the " + std::to_string(p_ids.size()) + " default entries at 0");
        }
        entries.clear();
        for (int id : p_ids)
            entries.push_back({id, 0});
    }

    void ZeroAmounts(std::span<const int> p_ids) {
        for (int id : p_ids) {
            if (Entry* entry = Get(id))
                entry->Amount = 0;
        }
    }

    // Adds p_delta to, or sets p_amount as, the first entry with p_id: its new amount, or
    // nothing (with a warning) when the model holds no such entry.
    std::optional<int> ChangeAmount(int p_id, int p_delta, const char* p_what) {
        Entry* entry = Held(p_id, p_what);
        if (!entry)
            return std::nullopt;
        const std::int64_t sum = static_cast<std::int64_t>(entry->Amount) + p_delta;
        entry->Amount = static_cast<int>(std::clamp<std::int64_t>(
            sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
        return entry->Amount;
    }
    std::optional<int> ReplaceAmount(int p_id, int p_amount, const char* p_what) {
        Entry* entry = Held(p_id, p_what);
        if (!entry)
            return std::nullopt;
        entry->Amount = p_amount;
        return entry->Amount;
    }

    platform::Handle<LocalStoreExtension> _localStoreExtension;

private:
    Entry* Held(int p_id, const char* p_what) {
        Entry* entry = Get(p_id);
        if (!entry) {
            platform::Log::Warning("No " + std::string(p_what) + " " + std::to_string(p_id) +
                                   " to change");
        }
        return entry;
    }
    std::vector<Entry>& Entries() {
        return static_cast<Model&>(*this).*(std::get<0>(Model::Fields()).member);
    }
    // The list's key in the file.
    static std::string ListName() { return std::string(std::get<0>(Model::Fields()).name); }
};

}  // namespace game
