// How a scripted press names a button: by its own name, with as many of its parents as it takes.
#include "play/VisibleButtons.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(VisibleButtonsTest, ANameFindsTheButtonByItsLastNameAndParentsInOrder) {
    struct Case {
        const char* path;
        const char* name;
        bool matches;
    };
    const Case cases[] = {
        {"WinPopup/Content/Panel/Close", "WinPopup/Close", true},
        {"WinPopup/Content/Panel/Close", "Close", true},
        {"WinPopup/Content/Panel/Close", "WinPopup/Content/Panel/Close", true},
        {"WinPopup/Content/Panel/Close", "Panel/Close", true},
        {"WinPopup/Content/Panel/Close", "FailPopup/Close", false},
        {"WinPopup/Content/Panel/Close", "Panel/WinPopup/Close", false},  // out of order
        {"WinPopup/Content/Panel/Close", "WinPopup", false},              // not the button
        {"WinPopup/Content/Panel/CloseAll", "Close", false},              // whole names only
        {"WinPopup/Content/Panel/Close", "", false},
        {"Close", "WinPopup/Close", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ButtonPathMatches(c.path, c.name), c.matches) << c.path << " ~ " << c.name;
}

}  // namespace
}  // namespace game
