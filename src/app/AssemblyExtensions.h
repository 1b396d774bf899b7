#pragma once
// Class enumeration over a class registry, which stands for a code module: C++ has no run-time
// list of a program's classes, so the registry filled at start-up is the module.
#include <cstddef>
#include <iterator>
#include <string_view>
#include <typeindex>
#include <typeinfo>

#include "platform/ClassRegistry.h"

namespace game {

// The concrete classes of a registry assignable to a type, found while they are walked (so a
// class registered after the view was made is in it). Walks by position, since registering
// may move the registry's list. Hand-made rather than std::views, which clang 14 cannot
// compile against libstdc++ 12.
class AssignableClasses {
public:
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = platform::ClassInfo;
        using difference_type = std::ptrdiff_t;
        using pointer = const platform::ClassInfo*;
        using reference = const platform::ClassInfo&;

        Iterator() = default;
        Iterator(const AssignableClasses* p_view, std::size_t p_at) : _view(p_view), _at(p_at) {
            Skip();
        }
        reference operator*() const { return *_view->_assembly->Classes()[_at]; }
        pointer operator->() const { return &**this; }
        Iterator& operator++() {
            ++_at;
            Skip();
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        // Every end compares equal, wherever the list ended when it was taken.
        bool operator==(const Iterator& p_other) const {
            return AtEnd() == p_other.AtEnd() && (AtEnd() || _at == p_other._at);
        }

    private:
        bool AtEnd() const { return !_view || _at >= _view->_assembly->Classes().size(); }
        void Skip() {
            while (!AtEnd() && !_view->Accepts(*_view->_assembly->Classes()[_at]))
                ++_at;
        }
        const AssignableClasses* _view = nullptr;
        std::size_t _at = 0;
    };

    AssignableClasses(const platform::ClassRegistry& p_assembly, std::type_index p_type)
        : _assembly(&p_assembly), _type(p_type) {}
    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(); }

private:
    bool Accepts(const platform::ClassInfo& p_class) const {
        return !p_class.isAbstract && !p_class.isInterface &&
               _assembly->IsAssignableTo(p_class.type, _type);
    }
    const platform::ClassRegistry* _assembly;
    std::type_index _type;
};

class AssemblyExtensions {
public:
    // The concrete classes of the module assignable to p_type (p_type included when it
    // qualifies), in registration order. Lazy: the filter runs each time the result is walked.
    static AssignableClasses GetClassesAssignableTo(const platform::ClassRegistry& p_assembly,
                                                    std::type_index p_type) {
        return AssignableClasses(p_assembly, p_type);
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
