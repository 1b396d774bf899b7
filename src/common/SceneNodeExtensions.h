#pragma once
// Questions about a scene object's place in the hierarchy, its drawn extent, and where one
// interface rectangle lies in another's space.
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/Bounds.h"

namespace platform {
class RectTransform;
class SceneObject;
}  // namespace platform

namespace game {

class SceneNodeExtensions {
public:
    // The first direct child named exactly p_name, or null.
    static platform::SceneObject* GetChildByName(const platform::SceneObject& p_node,
                                                 std::string_view p_name);
    // The index of the first direct child whose own active flag is set; -1 when none is.
    static int GetFirstActiveChildIndex(const platform::SceneObject& p_node);
    // Appends every descendant, depth first, each child before its own descendants.
    static void GetAllChildren(const platform::SceneObject& p_node,
                               std::vector<platform::SceneObject*>& p_list);
    // For each direct child c in order: appends p_path + c's name, then does the same for c's
    // children with p_path + c's name + "/".
    static void GetAllChildrenPaths(const platform::SceneObject& p_node,
                                    std::vector<std::string>& p_list, const std::string& p_path);
    // "/Root/Panel/Button": "/" and the name of every object from the top down.
    static std::string GetPath(const platform::SceneObject& p_node);
    // The path below p_ancestor ("/Panel/Button" below Root); empty for the ancestor itself.
    // Empty, with an error, when p_ancestor is not above the node.
    static std::string GetRelativePath(const platform::SceneObject& p_node,
                                       const platform::SceneObject& p_ancestor);
    // The union of the world bounds of every enabled renderer on the node and its active
    // descendants; empty bounds at the origin when there is none.
    static platform::Bounds GetBounds(const platform::SceneObject& p_node);
    // The anchored position for p_to that puts its centre over p_from's centre on the screen,
    // whatever the canvases' scale and p_to's own.
    static glm::vec2 FromToRect(const platform::RectTransform& p_from,
                                const platform::RectTransform& p_to);
};

}  // namespace game
