// The opening tour of random play: each level in turn entered from its icon and left through the
// pause popup, a tutorial closed on the way, the row dragged when the next icon is out of view,
// and an end once the drags bring no further level or an icon opens none.
#include "play/LevelTour.h"

#include <gtest/gtest.h>

#include <string>

#include "level/LevelKeys.h"

namespace game {
namespace {

using Kind = InputEvent::Kind;

RandomView Home(std::initializer_list<int> p_icons) {
    RandomView view;
    view.buttons = {"HomeScreen/Content/ShopButton"};
    for (int level : p_icons) {
        view.buttons.push_back("HomeScreen/Content/LevelsRow/LevelsScrollView/ScrollContent/Level" +
                               std::to_string(level) + "/Button");
    }
    return view;
}

RandomView InLevel(bool p_popup, const std::string& p_button) {
    RandomView view;
    view.inLevel = true;
    view.popup = p_popup;
    view.grid = {12, 9};
    view.buttons = {p_button};
    return view;
}

std::string Describe(const std::optional<InputEvent>& p_event) {
    if (!p_event)
        return "wait";
    switch (p_event->kind) {
        case Kind::Press:
            return "press " + p_event->name;
        case Kind::Key:
            return p_event->key == LevelKeys::Escape ? "escape" : "key";
        case Kind::Drag:
            return "drag";
        default:
            return "other";
    }
}

TEST(LevelTourTest, EachLevelIsEnteredAndLeftInTurnUntilTheRowHasNoMore) {
    LevelTour tour;
    const RandomView paused = InLevel(true, "PausePopup/Content/Panel/Leave");
    const RandomView tutorial = InLevel(true, "TutorialPopup/Content/Panel/Close");
    const RandomView playing = InLevel(false, "LevelScreen/PauseButton");
    const RandomView loading;  // neither home nor a level yet
    const struct {
        RandomView view;
        std::string expected;
    } steps[] = {
        {loading, "wait"},
        {Home({1, 2}), "press /Level1/Button"},
        {tutorial, "escape"},
        {playing, "press LevelScreen/PauseButton"},
        {paused, "press PausePopup/Content/Panel/Leave"},
        {Home({1, 2}), "press /Level2/Button"},
        {playing, "press LevelScreen/PauseButton"},
        {paused, "press PausePopup/Content/Panel/Leave"},
        // Level 3 is further along the row.
        {Home({1, 2}), "drag"},
        {Home({3}), "press /Level3/Button"},
        {playing, "press LevelScreen/PauseButton"},
        {paused, "press PausePopup/Content/Panel/Leave"},
    };
    for (const auto& step : steps) {
        // A press is known by the end of its button's path.
        const std::string done = Describe(tour.Next(step.view, 1.0f));
        const bool press = step.expected.starts_with("press ");
        EXPECT_TRUE(press ? done.starts_with("press ") && done.ends_with(step.expected.substr(6))
                          : done == step.expected)
            << done << " instead of " << step.expected;
        EXPECT_FALSE(tour.Done());
    }
    EXPECT_EQ(tour.CurrentLevel(), 3);
    // There is no level 4: the row is searched both ways, then the tour ends.
    for (int i = 0; i < LevelTour::kMaxSearches; ++i)
        EXPECT_EQ(Describe(tour.Next(Home({2, 3}), 2.0f)), "drag") << i;
    EXPECT_EQ(Describe(tour.Next(Home({2, 3}), 3.0f)), "wait");
    EXPECT_TRUE(tour.Done());
    EXPECT_EQ(Describe(tour.Next(Home({4}), 4.0f)), "wait");
}

TEST(LevelTourTest, AnIconThatOpensNoLevelEndsTheTour) {
    LevelTour tour;
    // Level 1 is locked: its icon is there, but a press leaves the home screen as it was.
    for (int i = 0; i < LevelTour::kMaxPresses; ++i)
        EXPECT_EQ(Describe(tour.Next(Home({1, 2}), 1.0f)), "press " + Home({1}).buttons[1]) << i;
    EXPECT_EQ(Describe(tour.Next(Home({1, 2}), 2.0f)), "wait");
    EXPECT_TRUE(tour.Done());
}

}  // namespace
}  // namespace game
