/*
 * Walks the scene tree up through parents or down through children to find objects, build path
 * strings and merge renderer bounds, and works out where to anchor one interface rectangle over
 * another. The list-filling walks recurse and append without clearing, so one list can collect
 * from several nodes. The object pointers handed out are raw and do not keep their objects alive.
 */
#include "common/SceneNodeExtensions.h"

#include <optional>

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace game {
namespace {

// The first box is taken as it is, since merging it with a default box would stretch the union to
// the origin. Later ones merge by their corners: boxes spanning 0 to 2 and 4 to 6 on an axis give
// lo 0 and hi 6, stored as centre 3 and half size 3.
void Encapsulate(std::optional<platform::Bounds>& p_union, const platform::Bounds& p_bounds) {
    if (!p_union) {
        p_union = p_bounds;
        return;
    }
    const glm::vec3 lo = glm::min(p_union->Min(), p_bounds.Min());
    const glm::vec3 hi = glm::max(p_union->Max(), p_bounds.Max());
    p_union = platform::Bounds{(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

// A mesh renderer draws its primitive in the unit box of its object's space (a quad lies flat).
platform::Bounds MeshBounds(const platform::MeshRenderer& p_mesh) {
    const glm::vec3 size =
        p_mesh.primitive == platform::Primitive::Quad ? glm::vec3(1, 0, 1) : glm::vec3(1.0f);
    return platform::Bounds::FromLocalBox(
        p_mesh.GetSceneObject().GetTransform().LocalToWorldMatrix(), glm::vec3(0.0f), size);
}

}  // namespace

platform::SceneObject* SceneNodeExtensions::GetChildByName(const platform::SceneObject& p_node,
                                                           std::string_view p_name) {
    for (const auto& child : p_node.Children()) {
        if (child->GetName() == p_name)
            return child.get();
    }
    return nullptr;
}

int SceneNodeExtensions::GetFirstActiveChildIndex(const platform::SceneObject& p_node) {
    for (int i = 0; i < p_node.ChildCount(); ++i) {
        if (p_node.GetChild(i)->IsActiveSelf())
            return i;
    }
    return -1;
}

void SceneNodeExtensions::GetAllChildren(const platform::SceneObject& p_node,
                                         std::vector<platform::SceneObject*>& p_list) {
    // No active flag is tested, so inactive objects and their descendants are listed too.
    for (const auto& child : p_node.Children()) {
        p_list.push_back(child.get());
        GetAllChildren(*child, p_list);
    }
}

void SceneNodeExtensions::GetAllChildrenPaths(const platform::SceneObject& p_node,
                                              std::vector<std::string>& p_list,
                                              const std::string& p_path) {
    for (const auto& child : p_node.Children()) {
        // No separator is added in front of the first level, so p_path must bring its own. With
        // "Root/" and a child A that holds B, the list gains "Root/A" and then "Root/A/B".
        const std::string path = p_path + child->GetName();
        p_list.push_back(path);
        GetAllChildrenPaths(*child, p_list, path + "/");
    }
}

std::string SceneNodeExtensions::GetPath(const platform::SceneObject& p_node) {
    std::string path;
    // Climbing meets the names bottom up, so each goes in front: "/Button", "/Panel/Button",
    // "/Root/Panel/Button".
    for (const platform::SceneObject* o = &p_node; o; o = o->GetParent())
        path.insert(0, "/" + o->GetName());
    return path;
}

std::string SceneNodeExtensions::GetRelativePath(const platform::SceneObject& p_node,
                                                 const platform::SceneObject& p_ancestor) {
    std::string path;
    for (const platform::SceneObject* o = &p_node; o; o = o->GetParent()) {
        // Testing before the insert keeps the ancestor's own name out of the path.
        if (o == &p_ancestor)
            return path;
        path.insert(0, "/" + o->GetName());
    }
    // The climb went past the root, so the partial path is dropped. The empty result equals that
    // for the ancestor itself, and only the log tells the two apart.
    platform::Log::Error("GetRelativePath: " + p_ancestor.GetName() + " is not above " +
                         GetPath(p_node));
    return {};
}

platform::Bounds SceneNodeExtensions::GetBounds(const platform::SceneObject& p_node) {
    std::optional<platform::Bounds> bounds;
    for (const platform::MeshRenderer* mesh :
         p_node.GetComponentsInChildren<platform::MeshRenderer>()) {
        // The search leaves out inactive descendants but not disabled renderers, so these are
        // filtered here.
        if (mesh->IsEnabled())
            Encapsulate(bounds, MeshBounds(*mesh));
    }
    for (const platform::SpriteRenderer* sprite :
         p_node.GetComponentsInChildren<platform::SpriteRenderer>()) {
        if (sprite->IsEnabled())
            Encapsulate(bounds, sprite->GetBounds());
    }
    return bounds.value_or(platform::Bounds{});
}

glm::vec2 SceneNodeExtensions::FromToRect(const platform::RectTransform& p_from,
                                          const platform::RectTransform& p_to) {
    // From's centre on the screen, in the space p_to is laid out in.
    const glm::vec2 screenPoint = p_from.GetScreenRect().Center();
    const platform::Canvas* canvas = p_to.GetRootCanvas();
    // Dividing by the scale factor turns screen units into canvas units: at scale 2, (400, 300)
    // becomes (200, 150). Without a canvas the two are taken as equal.
    const float scale = canvas ? canvas->GetScaleFactor() : 1.0f;
    const glm::vec2 target = p_to.GetParentSpace().FromCanvas(screenPoint / scale);
    // To's centre in that space: its pivot, plus the pivot-to-centre offset in its own scaled
    // units. Moving the anchored position moves both by the same amount.
    const platform::Rect local = p_to.GetLocalRect();
    // The object scales about its pivot, so the pivot point is found from the unscaled rectangle.
    const glm::vec2 pivotPoint = local.min + p_to.pivot * local.size;
    const glm::vec3& ownScale = p_to.GetSceneObject().GetTransform().localScale;
    // With pivot (0, 0), size (100, 50) and scale 2, the centre lies (100, 50) from the pivot.
    const glm::vec2 centre =
        pivotPoint + (glm::vec2(0.5f) - p_to.pivot) * local.size * glm::vec2(ownScale);
    // Shifts the current anchor by the distance still to go: anchor x 10, centre 60 and target 90
    // give 40. The caller has to assign the result.
    return p_to.anchoredPosition + target - centre;
}

}  // namespace game
