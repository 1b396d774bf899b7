/*
 * Checks one command-line option with its value and stores the result in PlayOptions. Takes tells
 * whether an option belongs here; Set then parses the value and writes the field only once the
 * value has passed. On a bad value the field keeps what it had.
 */
#include "play/PlayOptions.h"

#include <cmath>

#include "definitions/DefinitionValues.h"

namespace game {

// --bot is absent because it has no value.
bool PlayOptions::Takes(std::string_view p_option) {
    return p_option == "--level" || p_option == "--input" || p_option == "--record" ||
           p_option == "--seconds" || p_option == "--report" || p_option == "--random-input";
}

bool PlayOptions::Set(std::string_view p_option, std::string_view p_value, std::string& p_error) {
    const std::string option(p_option);
    if (p_option == "--level") {
        const std::optional<int> id = ParseInt(p_value);
        // 0 is refused because level uses it for the player's current level.
        if (!id || *id <= 0) {
            p_error = option + " needs a level id (a whole number from 1)";
            return false;
        }
        level = *id;
        return true;
    }
    if (p_option == "--random-input") {
        const std::optional<int> seed = ParseInt(p_value);
        if (!seed || *seed < 0) {
            p_error = option + " needs a seed (a whole number from 0)";
            return false;
        }
        randomInput = *seed;
        return true;
    }
    if (p_option == "--seconds") {
        const std::optional<float> value = ParseFloat(p_value);
        // NaN fails every ordered comparison, so < 0 alone would let it through; isfinite stops
        // it. 0 is a valid bound.
        if (!value || !std::isfinite(*value) || *value < 0.0f) {
            p_error = option + " needs a number of seconds >= 0";
            return false;
        }
        seconds = *value;
        return true;
    }
    if (p_value.empty()) {
        p_error = option + " needs a path";
        return false;
    }
    // Whatever was not matched so far lands in report, so Takes must have accepted p_option first.
    std::filesystem::path& target = p_option == "--input"    ? input
                                    : p_option == "--record" ? record
                                                             : report;
    target = std::filesystem::path(p_value);
    return true;
}

}  // namespace game
