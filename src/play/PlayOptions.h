#pragma once
// The command line of scripted play: which level to start, the input to replay and to record,
// when to stop, and where the run's report goes.
#include <filesystem>
#include <string>
#include <string_view>

namespace game {

struct PlayOptions {
    int level = 0;                 // --level N; 0: the player's current level
    std::filesystem::path input;   // --input FILE
    std::filesystem::path record;  // --record FILE
    float seconds = -1.0f;         // --seconds S; below 0: no bound
    std::filesystem::path report;  // --report FILE
    bool bot = false;              // --bot: the balance bot plays (no value)
    int randomInput = -1;          // --random-input SEED: random play; below 0: none

    // Whether p_option is one of these (each takes one value).
    static bool Takes(std::string_view p_option);
    // Sets p_option from p_value; false with p_error set when the value does not fit.
    bool Set(std::string_view p_option, std::string_view p_value, std::string& p_error);
    // Anything to do beyond a plain run.
    bool Active() const {
        return level != 0 || !input.empty() || !record.empty() || seconds >= 0.0f ||
               !report.empty() || bot || randomInput >= 0;
    }
};

}  // namespace game
