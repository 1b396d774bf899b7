#pragma once
// Editor annotations of the shared library. They have no effect at run time; they are kept as
// plain declarations so that code can still say what the editor was told.
#include <string>

namespace game {

// Marks a library component that the editor's add-component menu hides.
struct HideScriptAttribute {};

// Shows a field in the editor only while the named field has the given value.
struct DependencyAttribute {
    bool value = false;
    std::string dependencyName;
};

}  // namespace game
