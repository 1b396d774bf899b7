#pragma once
// Marks the root of a zombie's holder object; it has no data and no behaviour.
#include "platform/Component.h"

namespace game {

class Enemy : public platform::Component {};

}  // namespace game
