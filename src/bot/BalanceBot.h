#pragma once
// The balance bot's strategy: one plain rule per character, applied to what a player sees
// (a BotView), giving at most one tap or menu choice at a time.
//
// - A build menu it opened gets the card it opened it for, if the supplies still cover it;
//   any other menu or popup is closed. A cell whose tap brought the removal popup instead (a
//   tower in front of it on screen) is not tapped again.
// - The carrier, when idle, fetches the nearest gas or, when towers are wanted (an empty slot
//   that covers a zombie route and too few supplies for the cheapest tower), the nearest
//   supplies. A resource with a zombie close by is left for later while another one will do.
// - The engineer, when idle, builds the cheapest tower the supplies pay for on the empty slot
//   that covers the most cells of the zombies' routes (routes: the shortest walks from each
//   spawn point to the base; cells within three of the base, where the characters wait, count
//   three times), the nearest to the base of equals.
// - The builder, when idle and zombies are out, blocks a route at its choke point near the
//   base (where the characters are): the route cell two or more steps from the base that the
//   built towers cover most, with the sturdiest blocker the supplies left over from the towers
//   pay for, never within three cells of a zombie; at most two blockers per spawn point stand
//   at once. A blocker that would cut the
//   base off from a resource or a slot is never placed.
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "bot/BotView.h"
#include "play/ScriptedInput.h"

namespace game {

class BalanceBot {
public:
    // The next input, if any; p_seconds is stamped on it.
    std::optional<InputEvent> Decide(const BotView& p_view, float p_seconds);

private:
    InputEvent Tap(glm::ivec2 p_cell, float p_seconds);
    bool Hidden(glm::ivec2 p_cell) const;

    int _towerFor = 0;    // the card a tower menu was opened for
    int _blockerFor = 0;  // the card a blocker menu was opened for
    std::optional<glm::ivec2> _lastTap;
    // Cells whose tap met a tower or blocker standing in front of them, as a player learns
    // that the camera shows them behind it: not tapped again.
    std::vector<glm::ivec2> _hidden;
};

}  // namespace game
