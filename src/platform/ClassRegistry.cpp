/*
 * Stores one entry per registered class and answers name, inheritance and dependency queries by
 * scanning those entries in registration order. Register in the header looks for an existing entry
 * through FindMutable before it calls Add, which keeps types unique. Inheritance queries follow
 * the type indices held in the entries, so a link to an unregistered class ends the walk there.
 */
#include "platform/ClassRegistry.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

#include "platform/Log.h"

namespace platform {

namespace {

// The last '.' of the name itself, not of template arguments in brackets.
std::string::size_type LastDot(const std::string& p_fullName) {
    // In "Game.App.SingletonComponent[Game.App.AppController]" the search runs backwards from the
    // bracket, so it finds the dot before "SingletonComponent" and the short name keeps its
    // arguments.
    const auto bracket = p_fullName.find('[');
    return p_fullName.rfind('.', bracket == std::string::npos ? std::string::npos : bracket);
}

}  // namespace

std::string ClassInfo::ShortName() const {
    const auto dot = LastDot(fullName);
    return dot == std::string::npos ? fullName : fullName.substr(dot + 1);
}

std::string ClassInfo::Namespace() const {
    const auto dot = LastDot(fullName);
    return dot == std::string::npos ? std::string() : fullName.substr(0, dot);
}

std::string DemangledName(const std::type_info& p_type) {
    int status = 0;
    char* name = abi::__cxa_demangle(p_type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : p_type.name();
    // The demangler allocates this buffer with malloc, so it is released with free, after the
    // copy; free accepts null.
    std::free(name);
    return out;
}

ClassInfo* ClassRegistry::FindMutable(std::type_index p_type) {
    for (auto& c : _classes) {
        if (c->type == p_type)
            return c.get();
    }
    return nullptr;
}

ClassInfo& ClassRegistry::Add(std::unique_ptr<ClassInfo> p_info) {
    if (FindByName(p_info->fullName)) {
        Log::Error("Class name " + p_info->fullName + " is already registered for another class");
        // The earlier class keeps the plain name. With 7 classes registered, the newcomer becomes
        // "Name#7".
        p_info->fullName += "#" + std::to_string(_classes.size());
    }
    _classes.push_back(std::move(p_info));
    // Entries are held by pointer, so this reference survives later growth of the vector.
    return *_classes.back();
}

const ClassInfo* ClassRegistry::Find(std::type_index p_type) const {
    for (const auto& c : _classes) {
        if (c->type == p_type)
            return c.get();
    }
    return nullptr;
}

const ClassInfo* ClassRegistry::FindByName(std::string_view p_fullName) const {
    for (const auto& c : _classes) {
        if (c->fullName == p_fullName)
            return c.get();
    }
    return nullptr;
}

const ClassInfo* ClassRegistry::FindByShortName(std::string_view p_shortName) const {
    for (const auto& c : _classes) {
        if (c->ShortName() == p_shortName)
            return c.get();
    }
    return nullptr;
}

const ClassInfo* ClassRegistry::BaseOf(const ClassInfo& p_class) const {
    // Null means either a root class or a base that was never registered.
    return p_class.base ? Find(*p_class.base) : nullptr;
}

std::string ClassRegistry::FullNameOf(std::type_index p_type) const {
    if (const ClassInfo* c = Find(p_type))
        return c->fullName;
    int status = 0;
    char* name = abi::__cxa_demangle(p_type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : p_type.name();
    std::free(name);
    return out;
}

bool ClassRegistry::IsAssignableTo(std::type_index p_from, std::type_index p_to) const {
    if (p_from == p_to)
        return true;
    // Bounded walk: a registration mistake that makes a loop must not hang the game.
    std::vector<std::type_index> pending{p_from};
    std::vector<std::type_index> seen;
    while (!pending.empty()) {
        const std::type_index current = pending.back();
        pending.pop_back();
        // Compared before the look-up, so a base or interface that is named by an entry but not
        // registered itself still matches.
        if (current == p_to)
            return true;
        if (std::find(seen.begin(), seen.end(), current) != seen.end())
            continue;
        seen.push_back(current);
        const ClassInfo* c = Find(current);
        if (!c)
            continue;
        if (c->base)
            pending.push_back(*c->base);
        pending.insert(pending.end(), c->interfaces.begin(), c->interfaces.end());
    }
    return false;
}

bool ClassRegistry::IsInstance(const Object& p_object, std::type_index p_type) const {
    if (std::type_index(typeid(p_object)) == p_type)
        return true;
    // The stored test uses the object's real C++ type, so it also recognises derived classes that
    // were never registered. The registry walk below is the fallback when p_type has no such test.
    if (const ClassInfo* c = Find(p_type); c && c->isInstance)
        return c->isInstance(p_object);
    return IsAssignableTo(typeid(p_object), p_type);
}

std::vector<const ClassInfo*> ClassRegistry::ConcreteSubclassesOf(std::type_index p_base) const {
    std::vector<const ClassInfo*> out;
    for (const auto& c : _classes) {
        // The flags come first to spare abstract classes and interfaces the walk.
        if (!c->isAbstract && !c->isInterface && IsAssignableTo(c->type, p_base))
            out.push_back(c.get());
    }
    return out;
}

std::vector<std::type_index> ClassRegistry::DependenciesOf(std::type_index p_type) const {
    std::vector<std::type_index> out;
    std::vector<const ClassInfo*> seen;
    for (const ClassInfo* c = Find(p_type); c; c = BaseOf(*c)) {
        // Stops if base links form a loop. Only classes are checked for repeats: a dependency
        // declared by both a class and its base appears twice.
        if (std::find(seen.begin(), seen.end(), c) != seen.end())
            break;
        seen.push_back(c);
        out.insert(out.end(), c->dependencies.begin(), c->dependencies.end());
    }
    return out;
}

}  // namespace platform
