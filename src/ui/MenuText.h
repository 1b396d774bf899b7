#pragma once
// How the build menus write their numbers and colour their prices.
#include <string>

#include "platform/render/Color.h"

namespace game::MenuText {

// The shortest decimal that reads back as the same float ("0.35", "2", "30").
std::string ShortDecimal(float p_value);
// "1.lvl" for upgrade 0.
std::string LevelLabel(int p_upgrade);
// Red when the balance cannot pay the cost, else green.
platform::Color PriceColor(int p_balance, int p_cost);

}  // namespace game::MenuText
