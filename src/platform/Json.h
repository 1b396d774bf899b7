#pragma once
// JSON for plain data classes, driven by their field tables (platform/Reflection.h): one object
// per record with its fields in declared order, nested records, vectors and maps written the
// same way, compact text. Loading is tolerant: a member the text lacks, or one of the wrong kind,
// keeps the value the type's construction gave it.
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Reflection.h"

namespace platform {

using Json = nlohmann::ordered_json;

// A text that is not JSON, or not the kind of JSON the type needs (a record needs an object).
class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};

template <class T>
struct IsMap : std::false_type {};
template <class K, class V, class C, class A>
struct IsMap<std::map<K, V, C, A>> : std::true_type {};

template <class K>
std::string KeyToText(const K& p_key) {
    if constexpr (std::is_same_v<K, std::string>)
        return p_key;
    else
        return std::to_string(p_key);
}

template <class K>
bool TextToKey(const std::string& p_text, K& p_key) {
    if constexpr (std::is_same_v<K, std::string>) {
        p_key = p_text;
        return true;
    } else {
        static_assert(std::is_integral_v<K>, "map keys are texts or integers");
        try {
            std::size_t used = 0;
            const long long value = std::stoll(p_text, &used);
            if (used != p_text.size() ||
                value < static_cast<long long>(std::numeric_limits<K>::min()) ||
                value > static_cast<long long>(std::numeric_limits<K>::max()))
                return false;
            p_key = static_cast<K>(value);
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }
}

template <class I>
bool ReadInteger(const Json& p_json, I& p_out) {
    if (p_json.is_number_unsigned()) {
        const auto v = p_json.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<I>::max()))
            return false;
        p_out = static_cast<I>(v);
        return true;
    }
    if (p_json.is_number_integer()) {
        const auto v = p_json.get<std::int64_t>();
        if constexpr (std::is_unsigned_v<I>) {
            if (v < 0 || static_cast<std::uint64_t>(v) > std::numeric_limits<I>::max())
                return false;
        } else {
            if (v < static_cast<std::int64_t>(std::numeric_limits<I>::min()) ||
                v > static_cast<std::int64_t>(std::numeric_limits<I>::max()))
                return false;
        }
        p_out = static_cast<I>(v);
        return true;
    }
    if (p_json.is_number_float()) {
        // Accepted only when it is a whole number in range (5.0 reads as 5).
        const double v = p_json.get<double>();
        if (!std::isfinite(v) || v != std::trunc(v) ||
            v < static_cast<double>(std::numeric_limits<I>::min()) ||
            v > static_cast<double>(std::numeric_limits<I>::max()))
            return false;
        p_out = static_cast<I>(v);
        return true;
    }
    return false;
}

}  // namespace detail

template <class T>
Json ToJson(const T& p_value);

template <class T>
void FromJson(const Json& p_json, T& p_value);

template <class T>
Json ToJson(const T& p_value) {
    if constexpr (Reflected<T>) {
        Json object = Json::object();
        ForEachField(p_value, [&](std::string_view p_name, const auto& p_field) {
            object[std::string(p_name)] = ToJson(p_field);
        });
        return object;
    } else if constexpr (detail::IsVector<T>::value) {
        Json array = Json::array();
        for (const auto& element : p_value)
            array.push_back(ToJson(element));
        return array;
    } else if constexpr (detail::IsMap<T>::value) {
        Json object = Json::object();
        for (const auto& [key, element] : p_value)
            object[detail::KeyToText(key)] = ToJson(element);
        return object;
    } else if constexpr (std::is_enum_v<T>) {
        return Json(static_cast<std::underlying_type_t<T>>(p_value));
    } else {
        static_assert(std::is_arithmetic_v<T> || std::is_same_v<T, std::string>,
                      "give the type a field table");
        return Json(p_value);
    }
}

// Fills p_value from p_json; whatever does not fit leaves the current value alone.
template <class T>
void FromJson(const Json& p_json, T& p_value) {
    if constexpr (Reflected<T>) {
        if (!p_json.is_object())
            return;
        ForEachField(p_value, [&](std::string_view p_name, auto& p_field) {
            auto it = p_json.find(std::string(p_name));
            if (it != p_json.end())
                FromJson(*it, p_field);
        });
    } else if constexpr (detail::IsVector<T>::value) {
        if (!p_json.is_array())
            return;
        T result;
        result.reserve(p_json.size());
        for (const auto& element : p_json) {
            typename T::value_type item{};
            FromJson(element, item);
            result.push_back(std::move(item));
        }
        p_value = std::move(result);
    } else if constexpr (detail::IsMap<T>::value) {
        if (!p_json.is_object())
            return;
        T result;
        for (auto it = p_json.begin(); it != p_json.end(); ++it) {
            typename T::key_type key{};
            if (!detail::TextToKey(it.key(), key))
                continue;
            typename T::mapped_type item{};
            FromJson(it.value(), item);
            result[key] = std::move(item);
        }
        p_value = std::move(result);
    } else if constexpr (std::is_same_v<T, bool>) {
        if (p_json.is_boolean())
            p_value = p_json.get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        if (detail::ReadInteger(p_json, raw))
            p_value = static_cast<T>(raw);
    } else if constexpr (std::is_integral_v<T>) {
        detail::ReadInteger(p_json, p_value);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (p_json.is_number())
            p_value = p_json.get<T>();
    } else {
        static_assert(std::is_same_v<T, std::string>, "give the type a field table");
        if (p_json.is_string())
            p_value = p_json.get<std::string>();
    }
}

// Compact text. Throws nlohmann::json::exception when a text is not valid UTF-8.
template <class T>
std::string Serialize(const T& p_value) {
    return ToJson(p_value).dump();
}

// A new T filled from p_text; members the text lacks keep their defaults. Throws JsonError when
// the text is not JSON, or when a record is read from anything but an object.
template <class T>
T Deserialize(std::string_view p_text) {
    Json json;
    try {
        json = Json::parse(p_text.begin(), p_text.end());
    } catch (const nlohmann::json::exception& e) {
        throw JsonError(e.what());
    }
    if constexpr (Reflected<T>) {
        if (!json.is_object())
            throw JsonError("JSON must represent an object type.");
    }
    T value{};
    FromJson(json, value);
    return value;
}

}  // namespace platform
