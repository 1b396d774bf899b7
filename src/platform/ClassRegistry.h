#pragma once
// A small class registry: what C++ cannot tell at run time about the game's classes (their
// names, base class, abstractness, the interfaces they implement and their class-level
// dependency declarations), filled explicitly at start-up (see content/GameClasses.cpp).
//
// Full names read like "Game.App.DelayedCall": "Game." (or "Platform." for engine classes),
// then the subsystem folder in PascalCase, then the class name. Templates instances add
// their arguments in brackets: "Game.App.SingletonComponent[Game.App.AppController]". The
// short name is the text after the last '.'.
//
// Enumerations walk the classes in registration order, which is therefore the fixed order the
// game relies on.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "platform/Engine.h"
#include "platform/Handle.h"

namespace platform {

struct ClassInfo {
    std::string fullName;
    std::type_index type = typeid(void);
    std::optional<std::type_index> base;  // the registered base class, if any
    std::vector<std::type_index> interfaces;
    bool isAbstract = false;
    bool isInterface = false;
    // For an instance of a class template: the template's own name ("Game.App.SequenceRunner").
    std::string genericDefinition;
    // Class-level dependency declarations of this class itself, in declaration order.
    std::vector<std::type_index> dependencies;
    // Whether an object is of this class or derived from it; empty for classes that are not
    // polymorphic.
    std::function<bool(const Object&)> isInstance;

    // The text after the last '.'.
    std::string ShortName() const;
    // The text before the last '.' (empty when there is none).
    std::string Namespace() const;
};

// Fluent additions to one registered class.
template <class T>
class ClassRegistration {
public:
    explicit ClassRegistration(ClassInfo& p_info) : _info(p_info) {}

    template <class I>
    ClassRegistration& Implements() {
        static_assert(std::is_base_of_v<I, T>);
        _info.interfaces.emplace_back(typeid(I));
        return *this;
    }
    // Declares that T needs D initialised before it; order of calls is declaration order.
    template <class D>
    ClassRegistration& DependsOn() {
        _info.dependencies.emplace_back(typeid(D));
        return *this;
    }
    ClassRegistration& Generic(std::string p_definition) {
        _info.genericDefinition = std::move(p_definition);
        return *this;
    }
    const ClassInfo& Info() const { return _info; }

private:
    ClassInfo& _info;
};

class ClassRegistry : public EngineService {
public:
    ClassRegistry() = default;
    // As the engine's service: the game's main code module.
    explicit ClassRegistry(Engine&) {}

    // Registers T (derived from Base, or a root class when Base is void). Registering a class
    // again returns its existing entry; a full name used by another class is refused with an
    // error and the class is kept under a name made unique.
    template <class T, class Base = void>
    ClassRegistration<T> Register(std::string_view p_fullName) {
        static_assert(std::is_void_v<Base> || std::is_base_of_v<Base, T>);
        if (ClassInfo* existing = FindMutable(typeid(T)))
            return ClassRegistration<T>(*existing);
        auto info = std::make_unique<ClassInfo>();
        info->fullName = std::string(p_fullName);
        info->type = typeid(T);
        if constexpr (!std::is_void_v<Base>)
            info->base = std::type_index(typeid(Base));
        info->isAbstract = std::is_abstract_v<T>;
        if constexpr (std::is_polymorphic_v<T>) {
            info->isInstance = [](const Object& p_object) {
                if constexpr (std::is_base_of_v<T, Object>) {
                    return true;  // every object is one
                } else {
                    return dynamic_cast<const T*>(&p_object) != nullptr;
                }
            };
        }
        return ClassRegistration<T>(Add(std::move(info)));
    }
    // An interface: abstract, never enumerated as a class.
    template <class T, class Base = void>
    ClassRegistration<T> RegisterInterface(std::string_view p_fullName) {
        auto registration = Register<T, Base>(p_fullName);
        FindMutable(typeid(T))->isInterface = true;
        return registration;
    }

    // Look-ups; null when unknown.
    const ClassInfo* Find(std::type_index p_type) const;
    template <class T>
    const ClassInfo* Find() const {
        return Find(typeid(T));
    }
    const ClassInfo* FindByName(std::string_view p_fullName) const;
    // The first class, in registration order, whose short name is this.
    const ClassInfo* FindByShortName(std::string_view p_shortName) const;
    const ClassInfo* BaseOf(const ClassInfo& p_class) const;

    // The registered full name, or the compiler's name of the type when it is not registered.
    std::string FullNameOf(std::type_index p_type) const;

    // Whether a value of class p_from can be used as p_to: the same class, a base class or an
    // interface of it or of one of its bases.
    bool IsAssignableTo(std::type_index p_from, std::type_index p_to) const;
    // Whether the object is of class p_type or derived from it.
    bool IsInstance(const Object& p_object, std::type_index p_type) const;

    // Every class in registration order.
    const std::vector<std::unique_ptr<ClassInfo>>& Classes() const { return _classes; }
    // The concrete (not abstract, not interface) classes assignable to p_base, p_base itself
    // included when it is concrete, in registration order.
    std::vector<const ClassInfo*> ConcreteSubclassesOf(std::type_index p_base) const;
    template <class T>
    std::vector<const ClassInfo*> ConcreteSubclassesOf() const {
        return ConcreteSubclassesOf(typeid(T));
    }

    // The class-level dependency declarations of p_type: its own in declaration order, then
    // those it inherits from its base classes, nearest base first.
    std::vector<std::type_index> DependenciesOf(std::type_index p_type) const;

private:
    ClassInfo* FindMutable(std::type_index p_type);
    ClassInfo& Add(std::unique_ptr<ClassInfo> p_info);

    std::vector<std::unique_ptr<ClassInfo>> _classes;
};

// The compiler's readable name of a type ("game::DelayedCall").
std::string DemangledName(const std::type_info& p_type);

}  // namespace platform
