#pragma once
// A zombie for the tower tests: the game's enemy class with a hit box, standing where it is put.
// It does not think or walk (no state machine), and leaves the level's Enemies list when it
// dies, as the level's zombies do.
#include <algorithm>

#include <glm/glm.hpp>

#include "level/Level.h"
#include "platform/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "units/CharacterEnemy.h"

namespace unitstest {

class TestZombie : public game::CharacterEnemy {
public:
    void Update() override {}
    void Kill() override {
        game::CharacterEnemy::Kill();
        if (game::Level* level = home.Get())
            std::erase_if(level->Enemies, [this](const auto& p_h) { return p_h.Raw() == this; });
    }
    platform::Handle<game::Level> home;
};

// A zombie under the level at the centre of (p_column, p_row) of unit tiles, appended to its
// Enemies list, with a 0.6 x 1.6 x 0.6 box on a child.
inline TestZombie& AddZombie(game::Level& p_level, float p_column, float p_row,
                             float p_hp = 100.0f) {
    platform::SceneObject& object = p_level.GetSceneObject().CreateChild("Zombie");
    object.GetTransform().SetPosition({p_column + 0.5f, 0.0f, p_row + 0.5f});
    auto& zombie = object.AddComponent<TestZombie>();
    zombie.home = &p_level;
    zombie.HP(p_hp);
    zombie.MaxHP(p_hp);
    auto& box = object.CreateChild("HitBox").AddComponent<platform::BoxCollider>();
    box.center = {0.0f, 0.8f, 0.0f};
    box.size = {0.6f, 1.6f, 0.6f};
    p_level.Enemies.emplace_back(&zombie);
    return zombie;
}

}  // namespace unitstest
