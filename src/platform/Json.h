#pragma once
// JSON for plain data classes, driven by their field tables (platform/Reflection.h): one object
// per record with its fields in declared order, nested records, vectors and maps written the
// same way, compact text. A member the text lacks keeps the value the type's construction gave
// it, and members the type does not know are ignored. A member of the wrong kind (a text where a
// number belongs, a number out of the field's range) is an error when reading strictly, as player
// files are read, and keeps its value when reading tolerantly.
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

namespace detail {

// Fills values from JSON, knowing where it stands ("Currencies[2].Amount") so that a strict
// read can say which member did not fit.
class JsonReader {
public:
    explicit JsonReader(bool p_strict) : _strict(p_strict) {}

    template <class T>
    void Read(const Json& p_json, T& p_value) {
        if constexpr (Reflected<T>) {
            if (!p_json.is_object())
                return Mismatch("an object", p_json);
            ForEachField(p_value, [&](std::string_view p_name, auto& p_field) {
                auto it = p_json.find(std::string(p_name));
                if (it == p_json.end())
                    return;
                const std::size_t mark = Enter(p_name);
                Read(*it, p_field);
                _path.resize(mark);
            });
        } else if constexpr (IsVector<T>::value) {
            if (!p_json.is_array())
                return Mismatch("an array", p_json);
            T result;
            result.reserve(p_json.size());
            for (std::size_t i = 0; i < p_json.size(); ++i) {
                const std::size_t mark = _path.size();
                _path += "[" + std::to_string(i) + "]";
                typename T::value_type item{};
                Read(p_json[i], item);
                result.push_back(std::move(item));
                _path.resize(mark);
            }
            p_value = std::move(result);
        } else if constexpr (IsMap<T>::value) {
            if (!p_json.is_object())
                return Mismatch("an object", p_json);
            T result;
            for (auto it = p_json.begin(); it != p_json.end(); ++it) {
                typename T::key_type key{};
                if (!TextToKey(it.key(), key)) {
                    if (_strict)
                        throw JsonError(Where() + ": the key \"" + it.key() + "\" is not a " +
                                        (std::is_same_v<typename T::key_type, std::string>
                                             ? "text"
                                             : "whole number in range"));
                    continue;
                }
                const std::size_t mark = Enter(it.key());
                typename T::mapped_type item{};
                Read(it.value(), item);
                result[key] = std::move(item);
                _path.resize(mark);
            }
            p_value = std::move(result);
        } else if constexpr (std::is_same_v<T, bool>) {
            if (!p_json.is_boolean())
                return Mismatch("true or false", p_json);
            p_value = p_json.get<bool>();
        } else if constexpr (std::is_enum_v<T>) {
            std::underlying_type_t<T> raw{};
            if (!ReadInteger(p_json, raw))
                return Mismatch(IntegerKind<std::underlying_type_t<T>>(), p_json);
            p_value = static_cast<T>(raw);
        } else if constexpr (std::is_integral_v<T>) {
            if (!ReadInteger(p_json, p_value))
                return Mismatch(IntegerKind<T>(), p_json);
        } else if constexpr (std::is_floating_point_v<T>) {
            if (!p_json.is_number())
                return Mismatch("a number", p_json);
            const double v = p_json.get<double>();
            if (std::isfinite(v) &&
                std::fabs(v) > static_cast<double>(std::numeric_limits<T>::max()))
                return Mismatch("a number in range", p_json);
            p_value = static_cast<T>(v);
        } else {
            static_assert(std::is_same_v<T, std::string>, "give the type a field table");
            if (!p_json.is_string())
                return Mismatch("a text", p_json);
            p_value = p_json.get<std::string>();
        }
    }

private:
    template <class I>
    static const char* IntegerKind() {
        if constexpr (sizeof(I) <= 4)
            return std::is_signed_v<I> ? "a 32-bit whole number"
                                       : "an unsigned 32-bit whole number";
        else
            return std::is_signed_v<I> ? "a 64-bit whole number"
                                       : "an unsigned 64-bit whole number";
    }

    std::size_t Enter(std::string_view p_name) {
        const std::size_t mark = _path.size();
        if (!_path.empty())
            _path += '.';
        _path += p_name;
        return mark;
    }

    std::string Where() const { return _path.empty() ? std::string("the text") : _path; }

    // Strict: throws naming the member. Tolerant: the value is left as it was.
    void Mismatch(const char* p_expected, const Json& p_found) const {
        if (!_strict)
            return;
        std::string found = p_found.type_name();
        if (p_found.is_primitive()) {
            std::string text = p_found.dump(-1, ' ', false, Json::error_handler_t::replace);
            if (text.size() > 40)
                text = text.substr(0, 40) + "...";
            found += " " + text;
        }
        throw JsonError(Where() + ": expected " + p_expected + ", found " + found);
    }

    bool _strict;
    std::string _path;
};

}  // namespace detail

// Fills p_value from p_json; whatever does not fit leaves the current value alone.
template <class T>
void FromJson(const Json& p_json, T& p_value) {
    detail::JsonReader(false).Read(p_json, p_value);
}

// Fills p_value from p_json; throws JsonError naming the first member of the wrong kind or out
// of its field's range (p_value may then be partly filled).
template <class T>
void FromJsonStrict(const Json& p_json, T& p_value) {
    detail::JsonReader(true).Read(p_json, p_value);
}

// Compact text. Throws nlohmann::json::exception when a text is not valid UTF-8.
template <class T>
std::string Serialize(const T& p_value) {
    return ToJson(p_value).dump();
}

namespace detail {

template <class T>
T Deserialize(std::string_view p_text, bool p_strict) {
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
    JsonReader(p_strict).Read(json, value);
    return value;
}

}  // namespace detail

// A new T filled from p_text; members the text lacks keep their defaults, members of the wrong
// kind too. Throws JsonError when the text is not JSON, or when a record is read from anything
// but an object.
template <class T>
T Deserialize(std::string_view p_text) {
    return detail::Deserialize<T>(p_text, false);
}

// Deserialize, but a member of the wrong kind or out of its field's range is a JsonError too
// ("CurrentLevel: expected a 32-bit whole number, found string \"7\""): a file read this way
// never loses a value silently.
template <class T>
T DeserializeStrict(std::string_view p_text) {
    return detail::Deserialize<T>(p_text, true);
}

}  // namespace platform
