#include "units/CharacterEnemy.h"

namespace game {

std::optional<std::string> CharacterEnemy::FindDefinitionProblem(const Definition&, int) {
    return std::nullopt;
}

void CharacterEnemy::Initialize() {
    Character::Initialize();
}

}  // namespace game
