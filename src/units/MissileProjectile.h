#pragma once
// Marks a missile object fired by a tower; it has no behaviour of its own.
#include "platform/Component.h"

namespace game {

class MissileProjectile : public platform::Component {};

}  // namespace game
