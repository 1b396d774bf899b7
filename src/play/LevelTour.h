#pragma once
// The opening of random play: every level in turn is entered from the home screen and left by
// the pause popup, before random choices begin. What the game keeps for the whole run (the
// levels' files, pictures and sounds) is then in memory by the soak's first comparison, so the
// growth it measures afterwards is the game's, not its first meeting with each level.
#include <optional>
#include <string>

#include "play/RandomInput.h"
#include "play/ScriptedInput.h"

namespace game {

class LevelTour {
public:
    // Drags of the level row that may pass without the next level's icon coming into view
    // before the tour takes it that there is no such level.
    static constexpr int kMaxSearches = 6;
    // Presses of an icon that may pass without its level opening (a locked one) before the tour
    // ends there.
    static constexpr int kMaxPresses = 3;

    bool Done() const { return _done; }
    // The next input at p_time, from what p_view shows; none once the tour is done.
    std::optional<InputEvent> Next(const RandomView& p_view, float p_time);
    // The level whose turn it is.
    int CurrentLevel() const { return _level; }

private:
    std::optional<InputEvent> Press(const RandomView& p_view, InputEvent p_event,
                                    const std::string& p_part) const;

    int _level = 1;
    bool _entered = false;  // the current level was shown
    int _searches = 0;
    int _presses = 0;
    bool _done = false;
};

}  // namespace game
