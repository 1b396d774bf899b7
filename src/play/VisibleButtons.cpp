/*
 * Walks the live scene objects on each call and keeps no state between calls. A button is reported
 * after passing cheap checks first (active, interactable, opaque enough, centre inside the window)
 * and then a ray cast at its centre. Each reported button carries a path built from its parents'
 * names, and the matcher compares such a path with a shorter name by splitting both at the
 * slashes. The screen queries work separately, from the screens' own opened state and content
 * scale.
 */
#include "play/VisibleButtons.h"

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiCanvasService.h"
#include "ui/GameScreen.h"
#include "ui/Screen.h"
#include "ui/StartupFailureScreen.h"

namespace game {
namespace {

// Empty parts are dropped, so "/A//B/" gives A and B. The parts are views into p_path and must not
// outlive its characters.
std::vector<std::string_view> Split(std::string_view p_path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= p_path.size()) {
        const size_t end = p_path.find('/', start);
        const size_t stop = end == std::string_view::npos ? p_path.size() : end;
        if (stop > start)
            parts.push_back(p_path.substr(start, stop - start));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return parts;
}

// The names from below the root canvas down to p_object.
std::string PathBelowCanvas(const platform::SceneObject& p_object) {
    std::vector<const platform::SceneObject*> chain;
    for (const platform::SceneObject* at = &p_object; at; at = at->GetParent()) {
        // Stops at the nearest canvas going up and leaves its name out; an object that itself
        // holds the canvas gets an empty path.
        if (at->GetComponent<platform::Canvas>())
            break;
        chain.push_back(at);
    }
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        path += (path.empty() ? "" : "/") + (*it)->GetName();
    return path;
}

// Enabled groups multiply up the hierarchy: two nested groups at 0.5 give 0.25. Disabled groups
// count as 1.
float SeenAlpha(const platform::SceneObject& p_object) {
    float alpha = 1.0f;
    for (const platform::SceneObject* at = &p_object; at; at = at->GetParent()) {
        if (const auto* group = at->GetComponent<platform::CanvasGroup>();
            group && group->IsEnabled())
            alpha *= group->alpha;
    }
    return alpha;
}

// A null p_object gives false, so a ray cast that hits nothing counts as not within.
bool IsWithin(const platform::SceneObject* p_object, const platform::SceneObject& p_ancestor) {
    for (; p_object; p_object = p_object->GetParent()) {
        if (p_object == &p_ancestor)
            return true;
    }
    return false;
}

}  // namespace

bool IsMoving(const Screen& p_screen) {
    if (!p_screen.GetSceneObject().IsActiveInHierarchy())
        return false;
    if (!p_screen.IsOpened())
        return true;  // closing
    const platform::SceneObject* content = p_screen.ScreenContent.Get();
    // The comparison is exact, so a scale of 0.999 still counts as moving. A screen without
    // content is treated as settled.
    return content && content->GetTransform().localScale != glm::vec3(1.0f);
}

std::vector<VisibleButton> FindVisibleButtons(platform::Engine& p_engine) {
    std::vector<VisibleButton> found;
    const platform::Input& input = p_engine.GetInput();
    const auto& canvases = p_engine.Service<platform::UiCanvasService>();
    for (const platform::Button* button : p_engine.FindObjectsOfType<platform::Button>()) {
        const platform::SceneObject& object = button->GetSceneObject();
        if (!object.IsActiveInHierarchy() || !button->IsInteractable() ||
            SeenAlpha(object) <= 0.01f)
            continue;
        const auto* rect = button->GetComponent<platform::RectTransform>();
        if (!rect)
            continue;
        const glm::vec2 centre = rect->GetScreenRect().Center();
        if (centre.x < 0.0f || centre.y < 0.0f ||
            centre.x >= static_cast<float>(input.screenWidth) ||
            centre.y >= static_cast<float>(input.screenHeight))
            continue;
        // Covered by a popup, the input blocker or anything else drawn over it: not tappable.
        if (!IsWithin(canvases.Raycast(centre), object))
            continue;
        found.push_back(
            {PathBelowCanvas(object), button, centre, object.GetComponentInParent<Screen>()});
    }
    return found;
}

bool ButtonPathMatches(std::string_view p_path, std::string_view p_name) {
    const std::vector<std::string_view> path = Split(p_path);
    const std::vector<std::string_view> name = Split(p_name);
    if (name.empty() || path.empty() || name.back() != path.back())
        return false;
    // The other names, last to first, among the parents from the nearest up.
    size_t at = path.size() - 1;
    // Each search resumes above the parent matched last, which keeps the order. For
    // "WinPopup/Close" in "WinPopup/Content/Panel/Close", at goes from 3 to 1, where path[0]
    // matches. A single name skips the loop.
    for (size_t i = name.size() - 1; i-- > 0;) {
        while (at > 0 && path[at - 1] != name[i])
            --at;
        if (at == 0)
            return false;
        // Steps past the matched parent so that one parent cannot serve two names.
        --at;
    }
    return true;
}

std::vector<std::string> OpenScreenNames(platform::Engine& p_engine) {
    std::vector<std::string> names;
    for (const platform::Component* component : p_engine.FindObjectsOfType<platform::Component>()) {
        const auto* screen = dynamic_cast<const Screen*>(component);
        const bool shows = dynamic_cast<const GameScreen*>(component) ||
                           dynamic_cast<const StartupFailureScreen*>(component);
        // A Screen is judged by IsOpened alone, even if its object is inactive; the other two
        // types count while active in the hierarchy.
        const bool open = screen ? screen->IsOpened()
                                 : shows && component->GetSceneObject().IsActiveInHierarchy();
        if (open)
            names.push_back(component->GetSceneObject().GetName());
    }
    return names;
}

}  // namespace game
