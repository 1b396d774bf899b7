#pragma once
// A class-level declaration that an extension class needs another extension initialised before
// it. C++ has no attributes to read back, so the declarations live in the class registry: an
// extension class declares them when it is registered, with DependsOn<D>() in declaration order
// (see content/GameClasses.cpp), and derived classes inherit them.
#include <typeindex>
#include <vector>

#include "platform/ClassRegistry.h"

namespace game {

class ExtensionDependencyAttribute {
public:
    explicit ExtensionDependencyAttribute(std::type_index p_dependency)
        : _dependency(p_dependency) {}

    // The class of the needed extension.
    std::type_index dependency() const { return _dependency; }

    // The declarations of p_extensionClass: its own in declaration order, then those it
    // inherits, nearest base first.
    static std::vector<ExtensionDependencyAttribute> Of(const platform::ClassRegistry& p_classes,
                                                        std::type_index p_extensionClass) {
        std::vector<ExtensionDependencyAttribute> out;
        for (const std::type_index& dependency : p_classes.DependenciesOf(p_extensionClass))
            out.emplace_back(dependency);
        return out;
    }

private:
    std::type_index _dependency;
};

}  // namespace game
