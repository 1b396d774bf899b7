#pragma once
// The motion of a short effect's pieces: each flies out from the effect's centre along where it
// starts, rises a little and shrinks away over Duration seconds.
#include <vector>

#include <glm/glm.hpp>

#include "platform/Component.h"

namespace content {

class EffectBurst : public platform::Component {
public:
    float Duration = 0.5f;  // seconds until the pieces are gone
    float Spread = 1.5f;    // how far the pieces fly, in multiples of where they start
    float Rise = 0.3f;      // world units the pieces rise

    void Start() override;
    void Update() override;

private:
    struct Piece {
        glm::vec3 start{0.0f};
        glm::vec3 scale{1.0f};
    };
    std::vector<Piece> _pieces;
    float _age = 0.0f;
};

}  // namespace content
