#pragma once
// The keys the level scene binds, by key code and by the names scripts use for them.
#include <optional>
#include <string_view>

namespace game {

struct LevelKeys {
    // Escape on a desktop, the back button on Android: closes the open menu or popup.
    static constexpr int Escape = 27;
    static constexpr int Back = 0x4000010E;

    // The key code of a name ("escape", "back"), or none.
    static std::optional<int> FromName(std::string_view p_name) {
        if (p_name == "escape")
            return Escape;
        if (p_name == "back")
            return Back;
        return std::nullopt;
    }
    static std::string_view NameOf(int p_code) {
        if (p_code == Escape)
            return "escape";
        if (p_code == Back)
            return "back";
        return {};
    }
};

}  // namespace game
