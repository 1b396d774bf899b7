#pragma once
// The player's commands on a running level. A tap on the level (a press and a release on the
// world within 0.3 s, less than 10 canvas units apart) is cast as a ray through the pointer; what
// it hits decides the command: remove a blocker or a built tower, send the engineer to a tower
// slot, the carrier to a resource, or the builder to a free cell. A busy character or a blocked
// path shakes that character's portrait and floats a message; towers and blockers are chosen in the
// build menus and paid when the character is really sent.
#include <glm/glm.hpp>

#include "level/LevelFwd.h"
#include "platform/Handle.h"
#include "units/UnitsFwd.h"

namespace game {

class GameCell;
class PlayableCharacter;

class LevelCommands {
public:
    // A release this long after its press, or sooner, is a tap. Game time is a float advanced
    // by frames, so the comparison forgives half a frame of rounding.
    static constexpr float kTapSeconds = 0.3f;
    static constexpr float kTapTolerance = 0.5f / 60.0f;
    static constexpr float kMessageSeconds = 3.0f;
    static constexpr const char* kEngineerBusy = "Engineer is busy !";
    static constexpr const char* kBuilderBusy = "Builder is busy !";
    static constexpr const char* kCarrierBusy = "Carrier is busy !";
    static constexpr const char* kPathBlocked = "Path is blocked !";

    // How far a press may travel, in canvas units, and still be a tap: a drag never is one.
    static constexpr float kTapSlop = 10.0f;

    // The level's per-frame pointer step, first in its update: remembers the game time and
    // screen point of a press in p_mouseDownTime and p_mouseDownPosition (the level's own
    // fields) and turns a tap into a command. Nothing while the level is paused.
    static void HandlePointer(Level& p_level, float& p_mouseDownTime,
                              glm::vec2& p_mouseDownPosition);
    // Whether a press at p_downTime released at p_upTime is a tap.
    static bool IsTap(float p_downTime, float p_upTime);
    // Whether a press that travelled p_pixels on screen is still a tap, with p_scale window
    // pixels to a canvas unit.
    static bool IsTapDistance(float p_pixels, float p_scale);
    // The command for whatever a ray from the main camera through p_screenPoint hits.
    static void TapAt(Level& p_level, glm::vec2 p_screenPoint);

    // Checks the engineer, then opens the tower menu with a build pending for p_cell.
    static void GoAndBuildTower(Level& p_level, GameCell& p_cell);
    // Checks the builder, then opens the blocker menu with a build pending for p_cell.
    static void GoAndBuildBlocker(Level& p_level, GameCell& p_cell);
    // Checks the carrier, then sends it to p_resource.
    static void GoAndTakeResource(Level& p_level, Resource& p_resource);

    // False when the cell's tower is built; else whether a living engineer is idle.
    static bool CanEngineerBuildTower(const Level& p_level, const GameCell& p_cell);
    // Whether a living builder is idle.
    static bool CanBuilderBuildBlocker(const Level& p_level);

    // The pending builds, called with the id chosen in a menu. A level or cell that is gone
    // by then makes them do nothing; so does an id of 0 or below, a cost the sheet cannot
    // give (logged), too few supplies, or a character that can no longer take the job.
    static void TowerChosen(const platform::Handle<Level>& p_level,
                            const platform::Handle<GameCell>& p_cell, int p_id);
    static void BlockerChosen(const platform::Handle<Level>& p_level,
                              const platform::Handle<GameCell>& p_cell, int p_id);

    // The living characters of the level; a killed one counts as absent.
    static CharacterEngineer* Engineer(const Level& p_level);
    static CharacterBuilder* Builder(const Level& p_level);
    static CharacterCarrier* Carrier(const Level& p_level);
};

}  // namespace game
