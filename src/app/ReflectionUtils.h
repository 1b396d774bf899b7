#pragma once
// Type inspection of the shared library, over the class registry and C++'s own compile-time
// traits. What needs run-time metadata C++ lacks is answered at compile time from a pointer
// to the member: IsReadOnly<&Data::field>().
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/ClassRegistry.h"

namespace game {

class ReflectionUtils {
public:
    // A field that can only be set at construction: a const data member, or a const static.
    template <auto Field>
    static constexpr bool IsReadOnly() {
        using F = decltype(Field);
        if constexpr (std::is_member_object_pointer_v<F>) {
            return IsConstMember(Field);
        } else {
            static_assert(std::is_pointer_v<F>, "pass &Class::field");
            return std::is_const_v<std::remove_pointer_t<F>>;
        }
    }
    // Read-only and class-level.
    template <auto Field>
    static constexpr bool IsConstant() {
        return IsReadOnly<Field>() && !std::is_member_pointer_v<decltype(Field)>;
    }
    // Class-level: for an event or a property accessor, a static member rather than a member
    // of each object.
    template <auto Member>
    static constexpr bool IsStatic() {
        return !std::is_member_pointer_v<decltype(Member)>;
    }

    // Every concrete class of the module assignable to p_type, in registration order.
    static std::vector<const platform::ClassInfo*> GetAllTypes(
        const platform::ClassRegistry& p_assembly, std::type_index p_type) {
        return p_assembly.ConcreteSubclassesOf(p_type);
    }
    // The class of that full name, or null. There is one module and nothing to load, so a name
    // the registry does not know stays unknown.
    static const platform::ClassInfo* GetTypeByName(const platform::ClassRegistry& p_assembly,
                                                    std::string_view p_typeName) {
        return p_assembly.FindByName(p_typeName);
    }
    // The text after the last '.'.
    static std::string GetTypeNameWithoutAssembly(std::string_view p_typeName) {
        const auto dot = p_typeName.rfind('.');
        return std::string(dot == std::string_view::npos ? p_typeName : p_typeName.substr(dot + 1));
    }
    static std::string GetTypeNameWithoutAssembly(const platform::ClassInfo& p_type) {
        return GetTypeNameWithoutAssembly(p_type.fullName);
    }
    // The loaded modules: the one registry.
    static std::vector<const platform::ClassRegistry*> GetAllAssemblies(
        const platform::ClassRegistry& p_main) {
        return {&p_main};
    }
    // Every registered class sorted by namespace, then by short name.
    static std::vector<const platform::ClassInfo*> GetAllTypes(
        const platform::ClassRegistry& p_assembly);

private:
    template <class C, class M>
    static constexpr bool IsConstMember(M C::*) {
        return std::is_const_v<M>;
    }
};

}  // namespace game
