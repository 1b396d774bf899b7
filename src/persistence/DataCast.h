#pragma once
// Binding snapshots into data objects. A snapshot is a JSON object from field name to value;
// its values are converted to the types of the fields they land in:
//
//   ChangeType<T>   the general conversion between numbers, bools and texts ("5" -> 5,
//                   5 -> 5.0f, 2.5 -> 2 rounding to even, 7 -> "7", "true" -> true); lists and
//                   maps element by element; records from maps, field by field.
//   CastObject<T>   ChangeType, except that a map becomes a new record field by field (each
//                   value logged, each failure logged and skipped) and that the empty text
//                   counts as 0 for int32 and float.
//   Bind            one field table walk over a snapshot (see AbstractData::BindFromSnapshot).
//
// Failures throw CastError; Bind catches them per field and logs them.
#include <cstdint>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Reflection.h"

namespace game {

// A value that cannot be converted to the type asked for.
class CastError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace binding {

template <class T>
struct IsList : std::false_type {};
template <class E, class A>
struct IsList<std::vector<E, A>> : std::true_type {};

template <class T>
struct IsDictionary : std::false_type {};
template <class K, class V, class C, class A>
struct IsDictionary<std::map<K, V, C, A>> : std::true_type {};

template <class T>
inline constexpr bool kUnsupported = false;

// "null", "bool", "int64", "uint64", "double", "string", "list" or "map".
std::string ValueTypeName(const platform::Json& p_value);
// A value in messages: texts as they are, anything else as compact JSON; long ones cut short.
std::string ValueText(const platform::Json& p_value);
// The compiler's readable name of a type.
std::string ReadableTypeName(const std::type_info& p_type);
[[noreturn]] void ThrowMismatch(const platform::Json& p_value, const std::string& p_target);

bool ToBool(const platform::Json& p_value);
std::int64_t ToSigned(const platform::Json& p_value, std::int64_t p_min, std::int64_t p_max,
                      const std::string& p_target);
std::uint64_t ToUnsigned(const platform::Json& p_value, std::uint64_t p_max,
                         const std::string& p_target);
float ToFloat(const platform::Json& p_value);
double ToDouble(const platform::Json& p_value);
std::string ToText(const platform::Json& p_value);

// "bool", "int32", "uint8", "float", "double", "string", "list<int32>", "map<string, float>";
// records and enumerations by their C++ name.
template <class T>
std::string TypeName() {
    if constexpr (std::is_same_v<T, bool>) {
        return "bool";
    } else if constexpr (std::is_enum_v<T>) {
        return ReadableTypeName(typeid(T));
    } else if constexpr (std::is_integral_v<T>) {
        return (std::is_signed_v<T> ? "int" : "uint") + std::to_string(sizeof(T) * 8);
    } else if constexpr (std::is_same_v<T, float>) {
        return "float";
    } else if constexpr (std::is_floating_point_v<T>) {
        return "double";
    } else if constexpr (std::is_same_v<T, std::string>) {
        return "string";
    } else if constexpr (IsList<T>::value) {
        return "list<" + TypeName<typename T::value_type>() + ">";
    } else if constexpr (IsDictionary<T>::value) {
        return "map<" + TypeName<typename T::key_type>() + ", " +
               TypeName<typename T::mapped_type>() + ">";
    } else {
        return ReadableTypeName(typeid(T));
    }
}

// The text form of a converted value for the log.
template <class T>
std::string DisplayText(const T& p_value) {
    if constexpr (std::is_same_v<T, std::string>) {
        return p_value;
    } else {
        return platform::ToJson(p_value).dump(-1, ' ', false,
                                              nlohmann::json::error_handler_t::replace);
    }
}

template <class T>
T CastObject(const platform::Json& p_object);

template <class T>
T ChangeType(const platform::Json& p_value) {
    using Json = platform::Json;
    if constexpr (std::is_same_v<T, bool>) {
        return ToBool(p_value);
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<T>(ChangeType<std::underlying_type_t<T>>(p_value));
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        return static_cast<T>(ToSigned(p_value, std::numeric_limits<T>::min(),
                                       std::numeric_limits<T>::max(), TypeName<T>()));
    } else if constexpr (std::is_integral_v<T>) {
        return static_cast<T>(ToUnsigned(p_value, std::numeric_limits<T>::max(), TypeName<T>()));
    } else if constexpr (std::is_same_v<T, float>) {
        return ToFloat(p_value);
    } else if constexpr (std::is_floating_point_v<T>) {
        return static_cast<T>(ToDouble(p_value));
    } else if constexpr (std::is_same_v<T, std::string>) {
        return ToText(p_value);
    } else if constexpr (IsList<T>::value) {
        if (p_value.is_null())
            return T{};
        if (!p_value.is_array())
            ThrowMismatch(p_value, TypeName<T>());
        T out;
        out.reserve(p_value.size());
        for (const Json& element : p_value)
            out.push_back(ChangeType<typename T::value_type>(element));
        return out;
    } else if constexpr (IsDictionary<T>::value) {
        if (p_value.is_null())
            return T{};
        if (!p_value.is_object())
            ThrowMismatch(p_value, TypeName<T>());
        T out;
        for (auto it = p_value.begin(); it != p_value.end(); ++it) {
            out.insert_or_assign(ChangeType<typename T::key_type>(Json(it.key())),
                                 ChangeType<typename T::mapped_type>(it.value()));
        }
        return out;
    } else if constexpr (platform::Reflected<T>) {
        if (p_value.is_null())
            return T{};
        if (!p_value.is_object())
            ThrowMismatch(p_value, TypeName<T>());
        return CastObject<T>(p_value);
    } else {
        static_assert(kUnsupported<T>, "give the type a field table");
    }
}

template <class T>
T CastObject(const platform::Json& p_object) {
    if constexpr (platform::Reflected<T>) {
        if (p_object.is_object()) {
            T result{};
            platform::ForEachField(result, [&](std::string_view p_name, auto& p_field) {
                using F = std::remove_cvref_t<decltype(p_field)>;
                const auto it = p_object.find(std::string(p_name));
                if (it == p_object.end() || it->is_null())
                    return;
                try {
                    F converted = ChangeType<F>(*it);
                    platform::Log::Info(DisplayText(converted));
                    p_field = std::move(converted);
                } catch (const CastError& e) {
                    platform::Log::Error(e.what());
                }
            });
            return result;
        }
    }
    if constexpr (std::is_same_v<T, std::int32_t> || std::is_same_v<T, float>) {
        if (p_object.is_string() && p_object.get_ref<const std::string&>().empty())
            return T(0);
    }
    return ChangeType<T>(p_object);
}

template <class T>
std::vector<T> CastList(const platform::Json& p_list) {
    if (!p_list.is_array())
        ThrowMismatch(p_list, "list<" + TypeName<T>() + ">");
    std::vector<T> out;
    out.reserve(p_list.size());
    for (const platform::Json& element : p_list)
        out.push_back(CastObject<T>(element));
    return out;
}

template <class T>
std::map<std::string, T> CastDictionary(const platform::Json& p_dict) {
    if (!p_dict.is_object())
        ThrowMismatch(p_dict, "map<string, " + TypeName<T>() + ">");
    std::map<std::string, T> out;
    for (auto it = p_dict.begin(); it != p_dict.end(); ++it)
        out.insert_or_assign(it.key(), CastObject<T>(it.value()));
    return out;
}

// The new value of a field of type F for snapshot value p_value, by the binding rules.
template <class F>
F BindValue(const platform::Json& p_value) {
    if (p_value.is_array()) {
        if constexpr (IsList<F>::value)
            return CastList<typename F::value_type>(p_value);
        ThrowMismatch(p_value, TypeName<F>());
    }
    if (p_value.is_object()) {
        if constexpr (IsDictionary<F>::value) {
            F out;
            for (auto& [key, element] : CastDictionary<typename F::mapped_type>(p_value)) {
                out.insert_or_assign(ChangeType<typename F::key_type>(platform::Json(key)),
                                     std::move(element));
            }
            return out;
        } else if constexpr (platform::Reflected<F>) {
            // A nested record's snapshot is its map of fields.
            return CastObject<F>(p_value);
        }
        ThrowMismatch(p_value, TypeName<F>());
    }
    if constexpr (IsList<F>::value) {
        F out;
        out.push_back(ChangeType<typename F::value_type>(p_value));
        return out;
    } else {
        return ChangeType<F>(p_value);
    }
}

// Sets every field of p_object whose name is a key of p_snapshot; a field whose value cannot
// be converted keeps its value and is reported with p_owner (the object's text form).
template <platform::Reflected T>
void Bind(T& p_object, const platform::Json& p_snapshot, const std::string& p_owner) {
    if (!p_snapshot.is_object()) {
        platform::Log::Error("Unable to bind data types for " + p_owner + ": the snapshot is " +
                             ValueTypeName(p_snapshot) + ", not a map");
        return;
    }
    platform::ForEachField(p_object, [&](std::string_view p_name, auto& p_field) {
        using F = std::remove_cvref_t<decltype(p_field)>;
        const auto it = p_snapshot.find(std::string(p_name));
        if (it == p_snapshot.end())
            return;
        try {
            p_field = BindValue<F>(*it);
        } catch (const std::exception&) {
            platform::Log::Error("Unable to bind data types for " + p_owner + " at property " +
                                 std::string(p_name) + " Type found: " + ValueTypeName(*it) +
                                 " Type expected: " + TypeName<F>());
        }
    });
}

}  // namespace binding
}  // namespace game
