#pragma once
// Marks the object of a character's model that turns to face where the character goes (its
// rotation point). With RandomOffset the model stands somewhere inside its cell rather than on
// its centre, so characters sharing a cell do not hide one another.
#include "platform/Component.h"

namespace game {

class CharacterOffset : public platform::Component {
public:
    // Each of x and z drawn in [-kMaxOffset, kMaxOffset], x first.
    static constexpr float kMaxOffset = 0.4f;

    bool RandomOffset = false;

    void Start() override;
};

}  // namespace game
