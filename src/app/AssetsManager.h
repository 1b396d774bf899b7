#pragma once
// A component of the shared library with no behaviour; scenes may carry it.
#include "platform/Component.h"

namespace game {

class AssetsManager : public platform::Component {};

}  // namespace game
