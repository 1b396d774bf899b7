#pragma once
// A map that the field-table serialiser can store: before serialisation it copies its pairs
// into two parallel lists, _keys and _values, and after deserialisation it refills itself from
// them pair by pair. Call the two hooks around platform::Serialize / Deserialize.
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/Log.h"
#include "platform/Reflection.h"

namespace game {

template <class K, class V>
class SerializableDictionary : public std::map<K, V, std::less<>> {
public:
    using Map = std::map<K, V, std::less<>>;
    using Map::Map;

    // Refills both lists from the map, in its order.
    void OnBeforeSerialize() {
        _keys.clear();
        _values.clear();
        for (const auto& [key, value] : *this) {
            _keys.push_back(key);
            _values.push_back(value);
        }
    }
    // Refills the map from the lists: key i with value i. Keys without a value, values without
    // a key and repeated keys (after the first) are dropped with a warning.
    void OnAfterDeserialize() {
        this->clear();
        const std::size_t pairs = std::min(_keys.size(), _values.size());
        if (_keys.size() != _values.size()) {
            platform::Log::Warning("SerializableDictionary: " + std::to_string(_keys.size()) +
                                   " keys but " + std::to_string(_values.size()) +
                                   " values; the unpaired ones are dropped");
        }
        std::size_t repeated = 0;
        for (std::size_t i = 0; i < pairs; ++i) {
            if (!this->emplace(_keys[i], _values[i]).second)
                ++repeated;
        }
        if (repeated > 0) {
            platform::Log::Warning("SerializableDictionary: " + std::to_string(repeated) +
                                   " repeated keys dropped");
        }
    }

    static constexpr auto Fields() {
        return std::make_tuple(platform::Field("_keys", &SerializableDictionary::_keys),
                               platform::Field("_values", &SerializableDictionary::_values));
    }

private:
    std::vector<K> _keys;
    std::vector<V> _values;
};

}  // namespace game
