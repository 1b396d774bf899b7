#pragma once
// The record of a built tower: its kind, its cell and its current hit points. Held shared, so
// that the level and the removal popup can tell "this very record" apart from an equal one.
#include <tuple>

#include "platform/Event.h"
#include "platform/Reflection.h"

namespace game {

struct TowerData {
    // A built tower reads its stats again when this is raised (through NotifyUpgrade); nothing
    // in the game's own flow raises it.
    platform::Event<TowerData> OnUpgrade;
    int TowerId = 0;  // row of the Tower sheet
    int X = 0;        // the cell's column
    int Y = 0;        // the cell's row
    float Hp = 0.0f;  // current hit points

    void NotifyUpgrade() { OnUpgrade.Raise(); }

    static constexpr auto Fields() {
        return std::make_tuple(
            platform::Field("TowerId", &TowerData::TowerId), platform::Field("X", &TowerData::X),
            platform::Field("Y", &TowerData::Y), platform::Field("Hp", &TowerData::Hp));
    }
};

}  // namespace game
