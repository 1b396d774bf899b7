#pragma once
// The text form of scripted input: one timed event a line, as --input reads it and --record
// writes it. Times are game seconds since the level was loaded (with --level) or since the
// first frame (without), and never decrease; '#' starts a comment. Screen points are canvas units
// of the 1920 x 1080 reference, origin bottom left.
//
//   <t> tap <col> <row>                 press where the cell's centre is seen, release 2 frames on
//   <t> hold <col> <row> <seconds>      the same, released after that long
//   <t> tap-screen <x> <y>              press and release 2 frames on, at a canvas point
//   <t> hold-screen <x> <y> <seconds>   the same, released after that long
//   <t> choose-tower <id>               tap that card of the open tower menu
//   <t> choose-blocker <id>             tap that card of the open blocker menu
//   <t> close-menu                      tap the open build menu's close button
//   <t> confirm | cancel                tap that button of the open removal popup
//   <t> key <name>                      press and release a key the game binds (escape, back)
//   <t> press <name>                    tap the visible button whose path ends with <name>
//   <t> drag <x1> <y1> <x2> <y2> <s>    press at the first point, move evenly to the second over
//                                       that many seconds, release there
//   <t> scroll <x> <y> <notches>        turn the wheel over a point (positive: away from the user)
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace game {

struct InputEvent {
    enum class Kind {
        Tap,
        Hold,
        TapScreen,
        HoldScreen,
        ChooseTower,
        ChooseBlocker,
        CloseMenu,
        Confirm,
        Cancel,
        Key,
        Press,
        Drag,
        Scroll
    };
    Kind kind = Kind::Tap;
    float time = 0.0f;
    int line = 0;           // in the file it came from; 0 for recorded events
    glm::ivec2 cell{0};     // Tap, Hold
    glm::vec2 point{0.0f};  // TapScreen, HoldScreen, Scroll; Drag: where it starts
    glm::vec2 to{0.0f};     // Drag: where it ends
    float seconds = 0.0f;   // Hold, HoldScreen, Drag
    float notches = 0.0f;   // Scroll
    int id = 0;             // ChooseTower, ChooseBlocker
    int key = 0;            // Key: the key code
    std::string name;       // Press: the button's name or the end of its path
};

struct InputScript {
    std::vector<InputEvent> events;
    // "FILE:LINE: reason" for the first line that does not parse; the events are then empty.
    std::optional<std::string> error;
};

// Parses a script's text; p_fileName names it in the error.
InputScript ParseInputScript(const std::string& p_text, const std::string& p_fileName);
// One line of the text form (no line break), which parses back to the same event.
std::string FormatInputEvent(const InputEvent& p_event);

}  // namespace game
