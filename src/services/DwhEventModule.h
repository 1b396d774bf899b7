#pragma once
// The event classes of one code module. C++ cannot list a module's classes at run time, so a
// module names its event classes here, and the tracking registers a module at a time.
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "services/DwhEventAttribute.h"
#include "services/DwhEventBase.h"

namespace game {

// The short name of a class ("LoginEvent"), as warnings print it.
std::string EventClassName(const std::type_info& p_type);

class DwhEventModule {
public:
    struct Class {
        std::type_index type;
        std::string name;
        bool isAbstract = false;
        std::optional<DwhEventAttribute> attribute;  // none: the class declares no event name
    };

    template <class T>
    DwhEventModule& Add() {
        static_assert(std::is_base_of_v<DwhEventBase, T>);
        Class entry{typeid(T), EventClassName(typeid(T)), std::is_abstract_v<T>, std::nullopt};
        if constexpr (requires { T::Attribute(); })
            entry.attribute = T::Attribute();
        _classes.push_back(std::move(entry));
        return *this;
    }

    const std::vector<Class>& Classes() const { return _classes; }

private:
    std::vector<Class> _classes;
};

}  // namespace game
