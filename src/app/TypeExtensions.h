#pragma once
// Type questions of the shared library, in the form C++ can answer them.
#include <any>
#include <memory>
#include <optional>
#include <type_traits>
#include <typeindex>

namespace game {

// The numeric types of the widening rules. Decimal has no C++ type; it is kept so that the
// rules read in full.
enum class NumericType {
    Char16,
    Int8,
    UInt8,
    Int16,
    UInt16,
    Int32,
    UInt32,
    Int64,
    UInt64,
    Float32,
    Float64,
    Decimal
};

class TypeExtensions {
public:
    // Whether a value of numeric type p_source widens without loss to p_target. A type to
    // itself, and every pair the rules do not list, is false.
    static bool IsImplicitlyAssignableFrom(NumericType p_source, NumericType p_target);
    // The same for C++ types (char16_t, std::int8_t ... double); false for other types.
    static bool IsImplicitlyAssignableFrom(std::type_index p_source, std::type_index p_target);
    // The numeric type of a C++ type, if it is one of them.
    static std::optional<NumericType> NumericTypeOf(std::type_index p_type);

    // A default-constructed value for a value type; empty for what stands for a reference or
    // a nullable wrapper here: pointers, smart pointers and std::optional.
    template <class T>
    static std::any GetDefaultValue() {
        if constexpr (std::is_pointer_v<T> || std::is_member_pointer_v<T> || IsNullable<T>::value ||
                      !std::is_default_constructible_v<T> || !std::is_copy_constructible_v<T>) {
            return {};
        } else {
            return T{};
        }
    }

private:
    template <class T>
    struct IsNullable : std::false_type {};
    template <class T>
    struct IsNullable<std::optional<T>> : std::true_type {};
    template <class T>
    struct IsNullable<std::shared_ptr<T>> : std::true_type {};
    template <class T, class D>
    struct IsNullable<std::unique_ptr<T, D>> : std::true_type {};
};

}  // namespace game
