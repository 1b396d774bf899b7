#pragma once
// Field tables: C++ has no reflection, so a plain data class lists its serialisable fields
// (name and member pointer, in declared order) in a static Fields(). JSON saving and loading,
// snapshot binding and anything else that walks a record's fields read this one table.
//
//   struct Card {
//       int Id = 0;
//       int Amount = 0;
//       static constexpr auto Fields() {
//           return std::make_tuple(platform::Field("Id", &Card::Id),
//                                  platform::Field("Amount", &Card::Amount));
//       }
//   };
//
// A derived record lists its base's fields first: std::tuple_cat(Base::Fields(), ...).
#include <cstddef>
#include <string_view>
#include <tuple>
#include <vector>

namespace platform {

template <class C, class M>
struct Field {
    using Class = C;
    using Member = M;

    constexpr Field(std::string_view p_name, M C::*p_member) : name(p_name), member(p_member) {}

    std::string_view name;
    M C::*member;
};

// A class with a field table.
template <class T>
concept Reflected = requires {
    T::Fields();
};

// Calls p_fn(name, field) for every field of p_object, in declared order.
template <Reflected T, class Fn>
void ForEachField(T& p_object, Fn&& p_fn) {
    std::apply(
        [&](const auto&... p_field) { (p_fn(p_field.name, p_object.*(p_field.member)), ...); },
        T::Fields());
}

template <Reflected T, class Fn>
void ForEachField(const T& p_object, Fn&& p_fn) {
    std::apply(
        [&](const auto&... p_field) { (p_fn(p_field.name, p_object.*(p_field.member)), ...); },
        T::Fields());
}

template <Reflected T>
constexpr std::size_t FieldCount() {
    return std::tuple_size_v<decltype(T::Fields())>;
}

// The field names in declared order.
template <Reflected T>
std::vector<std::string_view> FieldNames() {
    std::vector<std::string_view> names;
    std::apply([&](const auto&... p_field) { (names.push_back(p_field.name), ...); }, T::Fields());
    return names;
}

}  // namespace platform
