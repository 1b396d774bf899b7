#pragma once
// The record of a blocker: its kind, its cell and its current hit points. Held shared, so
// that the level and the removal popup can tell "this very record" apart from an equal one.
#include <tuple>

#include "platform/Event.h"
#include "platform/Reflection.h"

namespace game {

struct BlockerData {
    // A blocker reads its hit points again when this is raised (through NotifyUpgrade); nothing
    // in the game's own flow raises it.
    platform::Event<BlockerData> OnUpgrade;
    int BlockerId = 0;  // row of the Blockers sheet
    int X = 0;          // the cell's column
    int Y = 0;          // the cell's row
    float Hp = 0.0f;    // current hit points

    void NotifyUpgrade() { OnUpgrade.Raise(); }

    static constexpr auto Fields() {
        return std::make_tuple(platform::Field("BlockerId", &BlockerData::BlockerId),
                               platform::Field("X", &BlockerData::X),
                               platform::Field("Y", &BlockerData::Y),
                               platform::Field("Hp", &BlockerData::Hp));
    }
};

}  // namespace game
