/*
 * Checks the text form of scripted input in both directions. ParseInputScript turns lines of a
 * time, an event name and its arguments into InputEvents, or gives one error and no events;
 * FormatInputEvent turns an event back into such a line. The first two tests cover good and bad
 * scripts, and the third sends events through both functions and expects the same text. The last
 * test covers PlayOptions, whose values also come in as text and are checked when set.
 */
#include "play/ScriptedInput.h"

#include <gtest/gtest.h>

#include "level/LevelKeys.h"
#include "play/PlayOptions.h"

namespace game {
namespace {

using Kind = InputEvent::Kind;

TEST(ScriptedInputTest, EveryEventKindParsesWithItsArgumentsAndComments) {
    const InputScript script = ParseInputScript(
        "# level 1, three trips\n"
        "\n"
        "0.5 tap 4 3   # the gas can\n"
        "1 hold 2 7 0.75\n"
        "1 tap-screen 960 540.5\n"
        "2.25 hold-screen 10 20 1\n"
        "3 choose-tower 2\n"
        "3 choose-blocker 1\n"
        "4 close-menu\n"
        "5 confirm\r\n"
        "5 cancel\n"
        "6 key escape\n",
        "level1.txt");
    // The events are reached by index below, so a script that failed or came out short has to end
    // the test here.
    ASSERT_FALSE(script.error) << *script.error;
    ASSERT_EQ(script.events.size(), 10u);
    const InputEvent& tap = script.events[0];
    EXPECT_EQ(tap.kind, Kind::Tap);
    EXPECT_FLOAT_EQ(tap.time, 0.5f);
    EXPECT_EQ(tap.cell, glm::ivec2(4, 3));
    EXPECT_EQ(tap.line, 3);
    EXPECT_EQ(script.events[1].kind, Kind::Hold);
    EXPECT_FLOAT_EQ(script.events[1].seconds, 0.75f);
    EXPECT_EQ(script.events[2].point, glm::vec2(960.0f, 540.5f));
    EXPECT_EQ(script.events[3].kind, Kind::HoldScreen);
    EXPECT_EQ(script.events[4].id, 2);
    EXPECT_EQ(script.events[5].kind, Kind::ChooseBlocker);
    EXPECT_EQ(script.events[6].kind, Kind::CloseMenu);
    EXPECT_EQ(script.events[7].kind, Kind::Confirm);
    EXPECT_EQ(script.events[8].kind, Kind::Cancel);
    EXPECT_EQ(script.events[9].key, LevelKeys::Escape);
    EXPECT_EQ(script.events[9].line, 12);
}

// Each text breaks one rule, and the whole message is compared, so a reworded error has to be
// changed here too.
TEST(ScriptedInputTest, ALineThatDoesNotParseIsNamedByFileAndLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"1 tap 4\n", "in.txt:1: \"tap\" takes a column and a row"},
        {"1 tap 4 x\n", "in.txt:1: \"4 x\" is not a column and a row"},
        {"1 tap 4 3 5\n", "in.txt:1: \"tap\" takes a column and a row"},
        {"# ok\n2 tap 1 1\n1 tap 1 1\n", "in.txt:3: the time 1 comes before the line above"},
        {"-1 tap 1 1\n", "in.txt:1: \"-1\" is not a time in seconds"},
        {"soon tap 1 1\n", "in.txt:1: \"soon\" is not a time in seconds"},
        {"nan tap 1 1\n", "in.txt:1: \"nan\" is not a time in seconds"},
        {"1\n", "in.txt:1: an event is missing after the time"},
        {"1 jump\n", "in.txt:1: \"jump\" is not an event"},
        {"1 hold 1 1 -2\n", "in.txt:1: \"-2\" is not a number of seconds"},
        {"1 choose-tower one\n", "in.txt:1: \"one\" is not an id"},
        {"1 confirm now\n", "in.txt:1: \"confirm\" takes nothing more"},
        {"1 key space\n", "in.txt:1: \"space\" is not a key the game binds (escape, back)"},
        {"1 tap-screen 1,5 2\n", "in.txt:1: \"1,5 2\" is not a screen point"},
        {"1 press\n", "in.txt:1: \"press\" takes a button's name or path (WinPopup/Close)"},
        {"1 press Win Popup\n",
         "in.txt:1: \"press\" takes a button's name or path (WinPopup/Close)"},
        // Names reach the report, which holds UTF-8 only; comments are no exception.
        {"0 tap 1 1\n1 press \xff\xfe"
         "Bad\n",
         "in.txt:2: the line is not UTF-8 text"},
        {"1 tap 1 1 # caf\xe9\n", "in.txt:1: the line is not UTF-8 text"},
    };
    for (const Case& c : cases) {
        const InputScript script = ParseInputScript(c.text, "in.txt");
        ASSERT_TRUE(script.error) << c.text;
        EXPECT_EQ(*script.error, c.error);
        // This holds for the scripts with a good event ahead of the bad line too: their "tap 1 1"
        // is dropped with the rest.
        EXPECT_TRUE(script.events.empty()) << "nothing of a bad script is played";
    }
}

// The script is already written the way FormatInputEvent prints, so its text must come back
// unchanged. 0.0167 and 0.3333 have no exact float value and must still print in their short form,
// and "key back" must not come back as "key escape".
TEST(ScriptedInputTest, FormattedEventsParseBackToTheSameEvents) {
    const InputScript script = ParseInputScript(
        "0.0167 tap-screen 640.5 360\n0.5 hold-screen 1 2 0.3333\n1 tap 3 4\n2 hold 5 6 1.5\n"
        "2 choose-tower 4\n3 choose-blocker 2\n3 close-menu\n3 confirm\n3 cancel\n4 key back\n"
        "5 press WinPopup/Close\n",
        "r.txt");
    ASSERT_FALSE(script.error);
    std::string text;
    for (const InputEvent& event : script.events)
        text += FormatInputEvent(event) + "\n";
    EXPECT_EQ(text,
              "0.0167 tap-screen 640.5 360\n0.5 hold-screen 1 2 0.3333\n1 tap 3 4\n"
              "2 hold 5 6 1.5\n2 choose-tower 4\n3 choose-blocker 2\n3 close-menu\n3 confirm\n"
              "3 cancel\n4 key back\n5 press WinPopup/Close\n");
}

// Set returns whether the value was taken and otherwise fills in an error that names the option.
TEST(PlayOptionsTest, ValuesAreCheckedAsTheyAreSet) {
    PlayOptions options;
    std::string error;
    EXPECT_FALSE(options.Active());
    EXPECT_TRUE(options.Set("--level", "3", error));
    EXPECT_TRUE(options.Set("--seconds", "12.5", error));
    EXPECT_TRUE(options.Set("--input", "in.txt", error));
    EXPECT_EQ(options.level, 3);
    EXPECT_FLOAT_EQ(options.seconds, 12.5f);
    EXPECT_TRUE(options.Active());
    // The first pair is spelled out because the list takes its element type from it; the bare
    // braces after it could not give one.
    for (auto [option, value] : {std::pair{"--level", "0"},
                                 {"--level", "x"},
                                 {"--seconds", "-1"},
                                 {"--seconds", "inf"},
                                 {"--report", ""}}) {
        EXPECT_FALSE(options.Set(option, value, error)) << option << " " << value;
        EXPECT_NE(error.find(option), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace game
