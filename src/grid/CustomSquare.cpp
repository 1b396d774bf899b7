/*
 * Shows a cell's state through the sprites of its child objects. The marking methods differ in the
 * colour they pass to SetColor, and only the reachable state is also remembered in mark. Start
 * uses that string to choose the first look, then applies the shield flag.
 */
#include "grid/CustomSquare.h"

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/render/SpriteRenderer.h"

namespace game {

// A cell may be marked reachable before it starts, as CellGrid does for land cells; with any other
// mark it starts unmarked.
void CustomSquare::Start() {
    if (mark == kReachableMark)
        MarkAsReachable();
    else
        UnMark();
    RefreshShield();
}

void CustomSquare::IsShield(bool p_value) {
    _isShield = p_value;
    RefreshShield();
}

void CustomSquare::MarkAsReachable() {
    mark = kReachableMark;
    SetColor({1.0f, 1.0f, 1.0f, 0.1f});
}

// Changes the colour only and leaves mark alone, as MarkAsHighlighted does.
void CustomSquare::MarkAsPath() {
    SetColor({0.0f, 1.0f, 0.0f, 1.0f});
}

void CustomSquare::MarkAsHighlighted() {
    SetColor({0.5f, 0.5f, 0.5f, 0.25f});
}

void CustomSquare::UnMark() {
    mark.clear();
    SetColor({1.0f, 1.0f, 1.0f, 0.0f});
}

void CustomSquare::SetColor(const platform::Color& p_color) {
    platform::SceneObject* highlighter = GetSceneObject().Find(kHighlighterName);
    if (!highlighter) {
        platform::Log::Warning("SetColor: cell " + GetSceneObject().GetName() + " has no " +
                               kHighlighterName);
        return;
    }
    if (auto* sprite = highlighter->GetComponent<platform::SpriteRenderer>())
        sprite->color = p_color;
    // The children take the hue but not the alpha: the 0.1 of a reachable cell becomes 1 here.
    for (const auto& child : highlighter->Children()) {
        if (auto* sprite = child->GetComponent<platform::SpriteRenderer>())
            sprite->color = platform::Color(p_color.r, p_color.g, p_color.b, 1.0f);
    }
}

// A cell without a shield child is passed over silently, while a missing highlighter is logged.
void CustomSquare::RefreshShield() {
    if (platform::SceneObject* shield = GetSceneObject().Find(kShieldName))
        shield->SetActive(_isShield);
}

glm::vec3 CustomSquare::GetCellDimensions() const {
    const auto* sprite = GetSceneObject().GetComponent<platform::SpriteRenderer>();
    if (!sprite) {
        platform::Log::Warning("GetCellDimensions: cell " + GetSceneObject().GetName() +
                               " has no sprite");
        return glm::vec3(0.0f);
    }
    // Two percent smaller than the sprite: a side of 1 gives 0.98.
    return sprite->GetBounds().Size() * 0.98f;
}

void CustomSquare::OnMouseUpAsButton() {
    RaiseClicked();
}

}  // namespace game
