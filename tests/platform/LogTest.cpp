/*
 * Checks how log text is cleaned and where it ends up. Log::Printable turns bytes that are not
 * printable UTF-8 into \xNN, and the other log tests show the same escaping in a message on both
 * routes out: the entries of a LogCapture, and stderr when no capture is in place. Utf8CharLength
 * is tested on its own, with the same notion of a well-formed character.
 */
#include "platform/Log.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>

namespace platform {
namespace {

using namespace std::string_literals;

TEST(LogTest, PrintableEscapesEveryByteThatIsNotPrintableUtf8) {
    struct Case {
        std::string text;
        std::string expected;
    };
    // The s suffix keeps bytes after a NUL, which a plain literal converted to std::string would
    // lose. Some literals are split in two so that an escape doesn't swallow the digit or letter
    // after it: "\0" followed by "2" in one literal would be the single octal escape \02. Newline
    // and tab pass through unchanged, while a carriage return is escaped.
    for (const Case& c : {
             Case{"plain text, 42 <c> \\ \"q\"", "plain text, 42 <c> \\ \"q\""},
             Case{"row id \"\0"s
                  "2\0\""s,
                  "row id \"\\x002\\x00\""},
             Case{"a\nb\rc\td", "a\nb\\rc\td"}, Case{"\x01\x1b[31m\x7f", "\\x01\\x1b[31m\\x7f"},
             Case{"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\xa7\x9f",
                  "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\xa7\x9f"},
             Case{"\xff\xfe"
                  "I\0D\0"s,
                  "\\xff\\xfeI\\x00D\\x00"},
             Case{"\xc3", "\\xc3"},                             // a cut character
             Case{"\xc3(", "\\xc3("},                           // a lead byte without its follower
             Case{"\x80", "\\x80"},                             // a stray continuation byte
             Case{"\xc0\xaf", "\\xc0\\xaf"},                    // an overlong "/"
             Case{"\xed\xa0\x80", "\\xed\\xa0\\x80"},           // a UTF-16 surrogate
             Case{"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},  // past U+10FFFF
             Case{"\xc2\x85", "\\xc2\\x85"},                    // a C1 control (next line)
             Case{"\xc2\xa0", "\xc2\xa0"},                      // no-break space prints
         }) {
        EXPECT_EQ(Log::Printable(c.text), c.expected) << Log::Printable(c.text);
    }
}

TEST(LogTest, TheSinkSeesTheWholeLineEscaped) {
    LogCapture log;
    Log::Error(
        "Sheet Tower, line 2: row id \"\xff\xfe"
        "1\0\""s);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].message, "Sheet Tower, line 2: row id \"\\xff\\xfe1\\x00\"");
}

// Without a sink the line goes to stderr whole, past any NUL in the message.
TEST(LogTest, StderrGetsTheWholeLine) {
    // Anything already buffered must leave before descriptor 2 is redirected, or it would land in
    // the capture file. The descriptor is duplicated first so that stderr can be put back
    // afterwards.
    std::fflush(stderr);
    const int saved = ::dup(2);
    std::FILE* capture = std::tmpfile();
    ASSERT_NE(capture, nullptr);
    ::dup2(::fileno(capture), 2);
    Log::Warning("before\0after"s);
    // Flushed while descriptor 2 still points at the capture file; bytes left in the buffer would
    // go to the real stderr once it is restored.
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);

    std::rewind(capture);
    char buffer[256] = {};
    const std::size_t n = std::fread(buffer, 1, sizeof buffer, capture);
    std::fclose(capture);
    // Built from the byte count, so a raw NUL in the output would show up as a difference instead
    // of ending the string early.
    EXPECT_EQ(std::string(buffer, n), "[warning] before\\x00after\n");
}

TEST(LogTest, Utf8CharLengthMeasuresOnlyWellFormedCharacters) {
    EXPECT_EQ(Utf8CharLength(""), 0);
    EXPECT_EQ(Utf8CharLength("a"), 1);
    // Only the first character is measured; the x after the two-byte character doesn't count.
    EXPECT_EQ(Utf8CharLength("\xc3\xa9x"), 2);
    EXPECT_EQ(Utf8CharLength("\xe2\x82\xac"), 3);
    EXPECT_EQ(Utf8CharLength("\xf0\x9f\xa7\x9f"), 4);
    // Zero stands for no well-formed character at the start: here two bytes of a three-byte
    // character, above an empty text, and below a five-byte form that UTF-8 doesn't have.
    EXPECT_EQ(Utf8CharLength("\xe2\x82"), 0);
    EXPECT_EQ(Utf8CharLength("\xe0\x80\xaf"), 0);  // overlong
    EXPECT_EQ(Utf8CharLength("\xf8\x88\x80\x80\x80"), 0);
}

}  // namespace
}  // namespace platform
