/*
 * Answers whether one numeric type widens implicitly to another, from a fixed table of allowed
 * targets per source type. The std::type_index overload maps both types through NumericTypeOf and
 * then asks the NumericType overload, which holds the table. Nothing is stored, so calls may come
 * in any order.
 */
#include "app/TypeExtensions.h"

#include <cstdint>
#include <initializer_list>

namespace game {
namespace {

bool Among(NumericType p_value, std::initializer_list<NumericType> p_set) {
    for (NumericType t : p_set) {
        if (t == p_value)
            return true;
    }
    return false;
}

}  // namespace

// The rules run one way and are not chained: each case must list every target itself. No case
// lists Char16, so UInt16 to Char16 is false although Char16 to UInt16 is true.
bool TypeExtensions::IsImplicitlyAssignableFrom(NumericType p_source, NumericType p_target) {
    using N = NumericType;
    switch (p_source) {
        case N::Char16:
            return Among(p_target, {N::UInt16, N::Int32, N::UInt32, N::Int64, N::UInt64, N::Float32,
                                    N::Float64, N::Decimal});
        // Signed sources list no unsigned target, since a negative value would not fit.
        case N::Int8:
            return Among(p_target,
                         {N::Int16, N::Int32, N::Int64, N::Float32, N::Float64, N::Decimal});
        case N::UInt8:
            return Among(p_target, {N::Int16, N::UInt16, N::Int32, N::UInt32, N::Int64, N::UInt64,
                                    N::Float32, N::Float64, N::Decimal});
        case N::Int16:
            return Among(p_target, {N::Int32, N::Int64, N::Float32, N::Float64, N::Decimal});
        case N::UInt16:
            return Among(p_target, {N::Int32, N::UInt32, N::Int64, N::UInt64, N::Float32,
                                    N::Float64, N::Decimal});
        case N::Int32:
            return Among(p_target, {N::Int64, N::Float32, N::Float64, N::Decimal});
        case N::UInt32:
            return Among(p_target, {N::Int64, N::UInt64, N::Float32, N::Float64, N::Decimal});
        case N::Int64:
        case N::UInt64:
            return Among(p_target, {N::Float32, N::Float64, N::Decimal});
        case N::Float32:
            return p_target == N::Float64;
        // Neither of these widens to the other.
        case N::Float64:
        case N::Decimal:
            return false;
    }
    return false;
}

// Matches exact types only: bool gives nullopt, and no C++ type gives Decimal.
std::optional<NumericType> TypeExtensions::NumericTypeOf(std::type_index p_type) {
    using N = NumericType;
    if (p_type == typeid(char16_t))
        return N::Char16;
    if (p_type == typeid(std::int8_t))
        return N::Int8;
    if (p_type == typeid(std::uint8_t))
        return N::UInt8;
    if (p_type == typeid(std::int16_t))
        return N::Int16;
    if (p_type == typeid(std::uint16_t))
        return N::UInt16;
    if (p_type == typeid(std::int32_t))
        return N::Int32;
    if (p_type == typeid(std::uint32_t))
        return N::UInt32;
    // std::int64_t is long on some platforms and long long on others; naming both accepts long
    // long everywhere.
    if (p_type == typeid(std::int64_t) || p_type == typeid(long long))
        return N::Int64;
    if (p_type == typeid(std::uint64_t) || p_type == typeid(unsigned long long))
        return N::UInt64;
    if (p_type == typeid(float))
        return N::Float32;
    if (p_type == typeid(double))
        return N::Float64;
    return std::nullopt;
}

bool TypeExtensions::IsImplicitlyAssignableFrom(std::type_index p_source,
                                                std::type_index p_target) {
    const auto source = NumericTypeOf(p_source);
    const auto target = NumericTypeOf(p_target);
    // An unknown type on either side ends the test before the optionals are read.
    return source && target && IsImplicitlyAssignableFrom(*source, *target);
}

}  // namespace game
