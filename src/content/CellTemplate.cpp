/*
 * Registers the prefab for a grid cell: a flat collider and ground sprite on the root, with a
 * highlighter and a shield marker as children. The border picture is computed once at registration
 * and shared by the cells built from the prefab. Small height steps and sorting orders keep the
 * layers in order: ground, tint, border.
 */
#include "content/CellTemplate.h"

#include "grid/CellGrid.h"
#include "grid/CustomSquare.h"
#include "platform/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"

namespace game {
namespace {

// A thin frame along the cell's edges. The highlighter's children are always drawn opaque, so
// the faintness lives in the picture's own alpha.
std::shared_ptr<const platform::Sprite> MakeBorderSprite() {
    constexpr int kSize = 32;
    auto sprite = std::make_shared<platform::Sprite>();
    sprite->name = "CellBorder";
    sprite->width = sprite->height = kSize;
    // Fills four bytes per pixel with white; the loop then rewrites the alpha byte alone.
    sprite->pixels.assign(kSize * kSize * 4, 255);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const bool edge = x == 0 || y == 0 || x == kSize - 1 || y == kSize - 1;
            // The + 3 selects alpha: pixel (1, 0) has it at byte 7. Edge pixels get 40 of 255,
            // about 16 percent, and the inside is fully clear.
            sprite->pixels[(y * kSize + x) * 4 + 3] = edge ? 40 : 0;
        }
    }
    return sprite;
}

}  // namespace

void RegisterCellTemplate(platform::Resources& p_resources) {
    auto borderSprite = MakeBorderSprite();
    // The lambda holds its own shared pointer, so the picture outlives this function for as long
    // as the prefab is registered.
    p_resources.RegisterPrefab(
        CellGrid::kDefaultCellTemplate, [borderSprite](platform::SceneObject& p_root) {
            auto& collider = p_root.AddComponent<platform::BoxCollider>();
            collider.size = glm::vec3(1.0f, 0.1f, 1.0f);
            auto& ground = p_root.AddComponent<platform::SpriteRenderer>();
            ground.color = platform::Color(0.36f, 0.42f, 0.30f, 1.0f);
            ground.size = glm::vec2(1.0f, 1.0f);
            p_root.AddComponent<CustomSquare>();

            // Slightly above the ground so the tint is drawn over it.
            auto& highlighter = p_root.CreateChild(CustomSquare::kHighlighterName);
            highlighter.GetTransform().localPosition = glm::vec3(0.0f, 0.01f, 0.0f);
            auto& tint = highlighter.AddComponent<platform::SpriteRenderer>();
            tint.size = glm::vec2(0.96f, 0.96f);
            // Zero alpha makes the tint invisible until its colour is changed.
            tint.color = platform::Color(1.0f, 1.0f, 1.0f, 0.0f);
            tint.sortingOrder = 1;
            auto& border = highlighter.CreateChild("Border");
            // Relative to the highlighter, so the border ends up 0.011 above the root.
            border.GetTransform().localPosition = glm::vec3(0.0f, 0.001f, 0.0f);
            border.GetTransform().localScale = glm::vec3(1.0f, 1.0f, 1.0f);
            auto& edge = border.AddComponent<platform::SpriteRenderer>();
            edge.size = glm::vec2(1.0f, 1.0f);
            edge.sprite = borderSprite;
            edge.color = platform::Color(1.0f, 1.0f, 1.0f, 1.0f);
            // Above the tint's 1, so a coloured highlight does not cover the frame.
            edge.sortingOrder = 2;

            auto& shield = p_root.CreateChild(CustomSquare::kShieldName);
            // A small pale dot: it is on every free cell, so it must not crowd the level.
            shield.GetTransform().localPosition = glm::vec3(0.0f, 0.01f, 0.0f);
            shield.GetTransform().localScale = glm::vec3(0.1f, 0.02f, 0.1f);
            auto& marker = shield.AddComponent<platform::MeshRenderer>();
            marker.primitive = platform::Primitive::Cylinder;
            marker.color = platform::Color(0.62f, 0.72f, 0.6f, 1.0f);
            // Inactive from the start, so a new cell shows no marker.
            shield.SetActive(false);
        });
}

}  // namespace game
