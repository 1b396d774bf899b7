#pragma once
// Class enumeration over a class registry, which stands for a code module: C++ has no run-time
// list of a program's classes, so the registry filled at start-up is the module.
#include <ranges>
#include <string_view>
#include <typeindex>
#include <typeinfo>

#include "platform/ClassRegistry.h"

namespace game {

class AssemblyExtensions {
public:
    // The concrete classes of the module assignable to p_type (p_type included when it
    // qualifies), in registration order. Lazy: the filter runs each time the result is walked.
    static auto GetClassesAssignableTo(const platform::ClassRegistry& p_assembly,
                                       std::type_index p_type) {
        return p_assembly.Classes() |
               std::views::transform(
                   [](const auto& p_class) -> const platform::ClassInfo& { return *p_class; }) |
               std::views::filter([&p_assembly, p_type](const platform::ClassInfo& p_class) {
                   return !p_class.isAbstract && !p_class.isInterface &&
                          p_assembly.IsAssignableTo(p_class.type, p_type);
               });
    }
    template <class T>
    static auto GetClassesAssignableTo(const platform::ClassRegistry& p_assembly) {
        return GetClassesAssignableTo(p_assembly, typeid(T));
    }

    // Walks from p_typeToCheck up through its registered base classes; at the first one that is
    // an instance of the class template p_rawGeneric (its generic definition name) stores it in
    // p_foundGenericType and returns true. Otherwise false, with p_foundGenericType null.
    static bool IsSubclassOfRawGeneric(const platform::ClassRegistry& p_assembly,
                                       std::type_index p_typeToCheck, std::string_view p_rawGeneric,
                                       const platform::ClassInfo*& p_foundGenericType);
};

}  // namespace game
