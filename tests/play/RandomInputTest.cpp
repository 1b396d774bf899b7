// Random play's choices: only input a player could give (buttons in view, cells of the level,
// points on the screen), the same for the same seed, and weighted so that play goes into levels
// and stays in them long enough to get somewhere.
#include "play/RandomInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "level/LevelKeys.h"

namespace game {
namespace {

using Kind = InputEvent::Kind;

// Only the buttons are set, so the other members keep RandomView's defaults. Two paths contain
// "/Level" and one contains "Settings"; PlayGoesIntoLevelsAndStaysInThem counts presses by those
// parts, so renaming a button here changes its counts.
RandomView Home() {
    RandomView view;
    view.buttons = {"HomeScreen/Level9/Button", "HomeScreen/Level10/Button", "HomeScreen/Settings"};
    return view;
}

// The grid of 12 by 9 gives cells from (0, 0) to (11, 8), and both targets lie inside it. The same
// two targets are written out again in PlayGoesIntoLevelsAndStaysInThem and have to change
// together with these. The member fastest is left at its default, which the speed button test
// relies on.
RandomView InLevel() {
    RandomView view;
    view.inLevel = true;
    view.grid = {12, 9};
    view.targets = {{5, 6}, {2, 3}};
    view.buttons = {"LevelScreen/SpeedButton", "LevelScreen/PauseButton", "LevelScreen/Help"};
    return view;
}

// Starts from InLevel(), so the grid and targets are still there under the popup. That makes the
// popup case of the first test worth something: cells could be tapped, yet no Tap or Hold may come
// out.
RandomView Paused() {
    RandomView view = InLevel();
    view.popup = true;
    view.buttons = {"PausePopup/Content/Panel/Continue", "PausePopup/Content/Panel/Restart",
                    "PausePopup/Content/Panel/Leave"};
    return view;
}

// Each call makes its own RandomInput, so a seed starts from the beginning each time. The view
// stays the same for the whole run whatever is pressed, and the looks are 0.4 s apart, so look 150
// is at 60 s. Looks without input stay in the result as empty entries, which keeps its size at
// p_count.
std::vector<std::optional<InputEvent>> Draws(std::uint32_t p_seed, const RandomView& p_view,
                                             int p_count) {
    RandomInput input(p_seed);
    std::vector<std::optional<InputEvent>> events;
    for (int i = 0; i < p_count; ++i)
        events.push_back(input.Next(p_view, 0.4f * static_cast<float>(i)));
    return events;
}

// The lower edges belong to the screen and the upper ones do not: a point at exactly kScreen.x is
// already outside.
bool OnScreen(glm::vec2 p_point) {
    return p_point.x >= 0.0f && p_point.y >= 0.0f && p_point.x < RandomInput::kScreen.x &&
           p_point.y < RandomInput::kScreen.y;
}

// Works in two directions: each event drawn is checked against the view it was drawn for, and the
// kinds seen must equal the expected set, so both a missing kind and an extra one fail. A rare
// kind still has to turn up within 3000 draws, so a lowered weight can fail this test too.
TEST(RandomInputTest, EveryEventIsOnePlayerCouldGiveAndEachContextUsesItsWholeRange) {
    struct Case {
        const char* name;
        RandomView view;
        std::set<Kind> kinds;  // each seen at least once in 3000 draws
    };
    const Case cases[] = {
        {"home", Home(), {Kind::Press, Kind::Drag, Kind::TapScreen}},
        {"level",
         InLevel(),
         {Kind::Tap, Kind::Hold, Kind::Press, Kind::TapScreen, Kind::Drag, Kind::Scroll,
          Kind::Key}},
        {"popup", Paused(), {Kind::Press, Kind::Key, Kind::TapScreen}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::set<Kind> seen;
        int idle = 0;
        for (const std::optional<InputEvent>& event : Draws(3, c.view, 3000)) {
            if (!event) {
                ++idle;
                continue;
            }
            seen.insert(event->kind);
            switch (event->kind) {
                case Kind::Press:
                    // The name must equal a button's whole path in the view; a shortened name
                    // would not be found here.
                    EXPECT_NE(std::find(c.view.buttons.begin(), c.view.buttons.end(), event->name),
                              c.view.buttons.end())
                        << event->name;
                    break;
                case Kind::Tap:
                case Kind::Hold:
                    EXPECT_TRUE(event->cell.x >= 0 && event->cell.y >= 0 &&
                                event->cell.x < c.view.grid.x && event->cell.y < c.view.grid.y)
                        << FormatInputEvent(*event);
                    // A tap shares this check with a hold and may last 0 s, while a drag below
                    // must take some time.
                    EXPECT_GE(event->seconds, 0.0f);
                    break;
                case Kind::TapScreen:
                case Kind::Scroll:
                    EXPECT_TRUE(OnScreen(event->point)) << FormatInputEvent(*event);
                    break;
                case Kind::Drag:
                    EXPECT_TRUE(OnScreen(event->point) && OnScreen(event->to))
                        << FormatInputEvent(*event);
                    EXPECT_GT(event->seconds, 0.0f);
                    break;
                case Kind::Key:
                    EXPECT_EQ(event->key, LevelKeys::Escape);
                    break;
                // Kinds that scripts can also use, such as HoldScreen or Confirm, end up here and
                // fail.
                default:
                    ADD_FAILURE() << FormatInputEvent(*event);
            }
        }
        EXPECT_EQ(seen, c.kinds);
        EXPECT_GT(idle, 0) << "a player also lets the game run";
    }
}

TEST(RandomInputTest, TheSameSeedPlaysTheSameAndAnotherSeedDiffers) {
    // Events are compared as text, with "-" for a look without input, so the places of the idle
    // looks have to agree as well as the events.
    auto texts = [](std::uint32_t p_seed) {
        std::vector<std::string> lines;
        for (const auto& event : Draws(p_seed, InLevel(), 200))
            lines.push_back(event ? FormatInputEvent(*event) : "-");
        return lines;
    };
    EXPECT_EQ(texts(11), texts(11));
    EXPECT_NE(texts(11), texts(12));
}

TEST(RandomInputTest, PlayGoesIntoLevelsAndStaysInThem) {
    // Counts matching events over 4000 looks, so the shares below are of all looks, idle ones
    // included. The seed is fixed at 5, so two counts over the same view go through the same
    // events.
    auto count = [](const RandomView& p_view, auto p_matches) {
        int n = 0;
        for (const auto& event : Draws(5, p_view, 4000))
            n += event && p_matches(*event) ? 1 : 0;
        return n;
    };
    // The part is looked for anywhere in the path: "/Level" finds both level buttons of Home() in
    // one count.
    auto pressOf = [](const char* p_part) {
        return [p_part](const InputEvent& p_event) {
            return p_event.kind == Kind::Press && p_event.name.find(p_part) != std::string::npos;
        };
    };
    // At home a level is chosen within a few looks, and the home screen's other buttons get
    // their presses before that.
    EXPECT_GT(count(Home(), pressOf("/Level")), 4000 * 25 / 100);
    EXPECT_GT(count(Home(), pressOf("Settings")), 4000 * 10 / 100);
    // In a level, a pause about once a minute and a half of looks at 0.4 s, no more.
    const int pauses = count(InLevel(), [](const InputEvent& p_event) {
        // Leaving the level view by key and by button are added up, as either one pauses.
        return p_event.kind == Kind::Key ||
               (p_event.kind == Kind::Press && p_event.name.find("Pause") != std::string::npos);
    });
    EXPECT_GT(pauses, 0);
    // 4000 looks of 0.4 s are 1600 s; one pause in 90 s makes about 18, well under this limit of
    // 80.
    EXPECT_LT(pauses, 4000 * 2 / 100);
    // The level's resources and slots take most taps.
    const int onTargets = count(InLevel(), [](const InputEvent& p_event) {
        return p_event.kind == Kind::Tap &&
               (p_event.cell == glm::ivec2(5, 6) || p_event.cell == glm::ivec2(2, 3));
    });
    // At least 1401 of the 4000 looks must be taps on one of the two cells; holds on them do not
    // count.
    EXPECT_GT(onTargets, 4000 * 35 / 100);
    // Paused, play goes on more often than it ends.
    EXPECT_GT(count(Paused(), pressOf("Continue")), 3 * count(Paused(), pressOf("Leave")));
}

// The view does not react to a press, so the slow view stays slow and the button is wanted at
// nearly each look. That is why more than 750 presses in 1000 looks are expected and not just one.
TEST(RandomInputTest, TheSpeedButtonIsBroughtBackToItsFastest) {
    RandomView slow = InLevel();
    slow.fastest = false;
    int speed = 0;
    for (const auto& event : Draws(9, slow, 1000))
        speed += event && event->name == "LevelScreen/SpeedButton" ? 1 : 0;
    EXPECT_GT(speed, 750);
    int fastSpeed = 0;
    for (const auto& event : Draws(9, InLevel(), 1000))
        fastSpeed += event && event->name == "LevelScreen/SpeedButton" ? 1 : 0;
    EXPECT_LT(fastSpeed, 100) << "at its fastest, only a stray press changes the speed";
}

// The report holds one entry of each sort that must be left out: a resource with stock 0 and a
// slot that is no pair of numbers. Neither may stop the rest from being read.
TEST(RandomInputTest, TheViewIsReadFromTheReport) {
    const platform::Json report = platform::Json::parse(R"({
        "grid": {"width": 14, "height": 10},
        "screens": ["LevelScreen", "TowerMenu"],
        "buttons": ["TowerMenu/Close", "LevelScreen/SpeedButton"],
        "resources": [{"cell": [5, 6], "type": "Gas", "stock": 20},
                      {"cell": [1, 1], "type": "Supplies", "stock": 0}],
        "towerSlots": [[3, 4], "bad"]
    })");
    // The second argument decides fastest: 2 gives false here and 4 gives true below.
    const RandomView view = RandomView::FromReport(report, 2.0f);
    EXPECT_TRUE(view.inLevel);
    EXPECT_TRUE(view.popup) << "the tower menu is open";
    EXPECT_FALSE(view.fastest);
    EXPECT_EQ(view.grid, glm::ivec2(14, 10));
    EXPECT_EQ(view.buttons,
              (std::vector<std::string>{"TowerMenu/Close", "LevelScreen/SpeedButton"}));
    EXPECT_EQ(view.targets, (std::vector<glm::ivec2>{{5, 6}, {5, 6}, {3, 4}}))
        << "gas twice, an emptied resource not at all";

    // A report from outside a level: the grid is 0 by 0, the resources are null and "towerSlots"
    // is absent. These must read as no targets instead of failing.
    const RandomView home = RandomView::FromReport(
        platform::Json::parse(R"({"grid": {"width": 0, "height": 0}, "screens": ["HomeScreen"],
                                  "resources": null, "buttons": ["Level1/Button"]})"),
        4.0f);
    EXPECT_FALSE(home.inLevel);
    EXPECT_FALSE(home.popup);
    EXPECT_TRUE(home.fastest);
    EXPECT_TRUE(home.targets.empty());
}

}  // namespace
}  // namespace game
