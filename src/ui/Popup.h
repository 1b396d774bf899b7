#pragma once
// A screen shown over the others: menus, confirmations, end-of-level dialogs.
#include "ui/Screen.h"

namespace game {

class Popup : public Screen {};

}  // namespace game
