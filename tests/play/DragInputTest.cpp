// The camera's lines of scripted input: a drag between two screen points and a turn of the wheel.
#include <gtest/gtest.h>

#include "play/ScriptedInput.h"

namespace game {
namespace {

TEST(DragInputTest, DragsAndWheelTurnsParseAndFormatBack) {
    const InputScript script =
        ParseInputScript("0.5 drag 960 540 1200.5 640 0.25\n1 scroll 100 200 -2.5\n", "in.txt");
    // The parser reports failure through an optional message, so a failed parse prints its reason
    // here and stops the test before the events are indexed.
    ASSERT_FALSE(script.error) << *script.error;
    ASSERT_EQ(script.events.size(), 2u);
    const InputEvent& drag = script.events[0];
    EXPECT_EQ(drag.kind, InputEvent::Kind::Drag);
    EXPECT_EQ(drag.point, glm::vec2(960.0f, 540.0f));
    EXPECT_EQ(drag.to, glm::vec2(1200.5f, 640.0f));
    EXPECT_FLOAT_EQ(drag.seconds, 0.25f);
    const InputEvent& scroll = script.events[1];
    EXPECT_EQ(scroll.kind, InputEvent::Kind::Scroll);
    EXPECT_EQ(scroll.point, glm::vec2(100.0f, 200.0f));
    EXPECT_FLOAT_EQ(scroll.notches, -2.5f);
    // Formatting gives back the text that was parsed: whole numbers carry no decimals (960, not
    // 960.0), and fractions keep just the digits they need.
    EXPECT_EQ(FormatInputEvent(drag), "0.5 drag 960 540 1200.5 640 0.25");
    EXPECT_EQ(FormatInputEvent(scroll), "1 scroll 100 200 -2.5");
}

TEST(DragInputTest, ABadDragOrWheelLineIsNamed) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Every message opens with the name given to the parser and the line's number. The cases cover
    // a missing value, a word in place of a number, a negative duration and an infinite value,
    // which must be refused although common number parsers accept it.
    for (const Case c : {
             Case{"1 drag 1 2 3 4\n", "in.txt:1: \"drag\" takes x1, y1, x2, y2 and seconds"},
             Case{"1 drag 1 2 3 x 1\n", "in.txt:1: \"x\" is not a number"},
             Case{"1 drag 1 2 3 4 -1\n", "in.txt:1: \"-1\" is not a number of seconds"},
             Case{"1 scroll 1 2\n", "in.txt:1: \"scroll\" takes x, y and a number of notches"},
             Case{"1 scroll 1 2 inf\n", "in.txt:1: \"inf\" is not a number"},
         }) {
        const InputScript script = ParseInputScript(c.text, "in.txt");
        // Has to be fatal, since the next line reads the message out of the optional.
        ASSERT_TRUE(script.error) << c.text;
        EXPECT_EQ(*script.error, c.error);
    }
}

}  // namespace
}  // namespace game
