#pragma once
// The one place where the game's classes are made known to the class registry.
namespace platform {
class ClassRegistry;
}

namespace content {

// Registers every game class, in the fixed order the game enumerates them in.
void RegisterGameClasses(platform::ClassRegistry& p_classes);

}  // namespace content
