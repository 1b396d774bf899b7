/*
 * Damages the shipped definition sheets one spot at a time and compares what CheckSheets reports
 * with the expected sheet, line and column. The suite reads the sheets once and shares them; tests
 * work on copies, so no damage reaches the next test. The helpers make the damage, and Join turns
 * the reported problems into one text, which lets a single comparison cover wording, numbers and
 * order. Everything rests on the shipped set having no problems of its own, which the first test
 * checks.
 */
#include "definitions/SheetCheck.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/Engine.h"

namespace game {
namespace {

// Replaces the one occurrence of p_from; a test whose damage misses its mark fails here.
std::string ReplaceOnce(std::string p_text, std::string_view p_from, std::string_view p_to) {
    const std::size_t at = p_text.find(p_from);
    EXPECT_NE(at, std::string::npos) << p_from;
    // When the first search finds nothing, at + 1 wraps round to 0 and this search starts at the
    // beginning and finds nothing either. So a missing text is reported by the check above alone.
    EXPECT_EQ(p_text.find(p_from, at + 1), std::string::npos) << p_from << " is not unique";
    // EXPECT does not leave the function, and replace throws std::out_of_range for a position of
    // npos, so the guard is needed for the failed case.
    if (at != std::string::npos)
        p_text.replace(at, p_from.size(), p_to);
    return p_text;
}

// The text as UTF-16 little-endian, as a spreadsheet's "Unicode text" export writes it.
std::string ToUtf16(std::string_view p_text, bool p_byteOrderMark) {
    std::string out = p_byteOrderMark ? "\xff\xfe" : "";
    for (char c : p_text) {
        // Low byte first, then a zero high byte. This is right for ASCII characters only: 'A'
        // becomes 0x41 0x00. Those zeros are the NUL bytes that the check reports when there is no
        // byte-order mark.
        out += c;
        out += '\0';
    }
    return out;
}

// Halves by bytes without regard to rows, so the cut can fall in the middle of a row or a cell.
std::string Cut(std::string_view p_text) {
    return std::string(p_text.substr(0, p_text.size() / 2));
}

// Gives the number, counted from 1, of the line on which the text ends: "a\nb" gives 2. For the
// halved sheet that is the row that was cut.
int Lines(std::string_view p_text) {
    return 1 + static_cast<int>(std::count(p_text.begin(), p_text.end(), '\n'));
}

// Every problem ends with a newline and no problems give an empty string, so comparing with "" is
// the test for a clean set.
std::string Join(const std::vector<SheetProblem>& p_problems) {
    std::string text;
    for (const SheetProblem& problem : p_problems)
        text += problem.ToString() + "\n";
    return text;
}

class SheetCheckTest : public testing::Test {
protected:
    // Runs once for the suite, not for each test. The engine is needed only to read the sheets and
    // ends with this function; the texts stay on the heap until TearDownTestSuite deletes them.
    static void SetUpTestSuite() {
        platform::Engine engine(platform::EngineOptions{ZD_SOURCE_ASSETS, {}, 1, true});
        shipped = new SheetTexts(ReadSheets(engine.GetResources()));
    }
    static void TearDownTestSuite() {
        delete shipped;
        shipped = nullptr;
    }

    // The shipped set with one sheet changed.
    static SheetTexts With(const std::string& p_sheet,
                           const std::function<std::string(const std::string&)>& p_damage) {
        SheetTexts sheets = *shipped;
        // The right side is evaluated before the left, so p_damage sees the old text. For a
        // misspelt sheet name, at() throws before the index operator could add an empty entry.
        sheets[p_sheet] = p_damage(sheets.at(p_sheet));
        return sheets;
    }

    // Shared by all tests of the suite, so a test must copy it before changing a sheet.
    static inline SheetTexts* shipped = nullptr;
};

TEST_F(SheetCheckTest, TheShippedSetHasNoProblems) {
    // Stops the test if sheets were not read, so that an incomplete set is not mistaken for one
    // without problems.
    ASSERT_EQ(shipped->size(), 11u);
    EXPECT_EQ(Join(CheckSheets(*shipped)), "");
}

// Each damage is named, exactly, and only in the sheet it was done to.
TEST_F(SheetCheckTest, EachDamageIsNamedBySheetLineAndColumn) {
    struct Case {
        const char* what;
        std::string sheet;
        std::function<std::string(const std::string&)> damage;
        // Looked up as a part of the joined problems, so it may stop early. The halved sheet's
        // entry ends at "the row holds " because the count after it depends on where the cut
        // falls.
        std::string expected;
    };
    // Computed ahead of the table because the case needs it twice: as the damaged text and for the
    // line number in the expected message.
    const std::string levelCut = Cut(shipped->at("Level"));
    const Case cases[] = {
        {"empty", "Tower", [](auto&) { return ""; }, "Sheet Tower: the sheet is empty"},
        {"header only", "Blockers", [](auto& t) { return t.substr(0, t.find('\n') + 1); },
         "Sheet Blockers: the sheet has a header but no data rows"},
        {"blank", "Cards", [](auto&) { return "\n\n"; },
         "Sheet Cards: no line holds two cells or more, so the sheet has no header"},
        {"cut in half", "Level", [&](auto&) { return levelCut; },
         "Sheet Level, line " + std::to_string(Lines(levelCut)) + ": the row holds "},
        {"full of NULs", "Enemy", [](auto&) { return std::string(300, '\0'); },
         "Sheet Enemy, line 1: the text holds NUL bytes, so it is not UTF-8 text (UTF-16 without "
         "a byte-order mark looks like this); save the sheet as UTF-8"},
        {"UTF-16", "Chests", [](auto& t) { return ToUtf16(t, true); },
         "Sheet Chests: the text is UTF-16 (it starts with a UTF-16 byte-order mark), not UTF-8; "
         "save the sheet as UTF-8"},
        {"UTF-16 without a mark", "Chests", [](auto& t) { return ToUtf16(t, false); },
         "Sheet Chests, line 1: the text holds NUL bytes"},
        {"a byte UTF-8 lacks", "Cards",
         [](auto& t) { return ReplaceOnce(t, "2,Cannon", "2,Can\xffon"); },
         "Sheet Cards, line 3: the text holds the byte 0xff, which is not UTF-8 there; save the "
         "sheet as UTF-8"},
        {"text in an integer cell", "Tower",
         [](auto& t) { return ReplaceOnce(t, "1,Machine Gun,20,", "1,Machine Gun,many,"); },
         "Sheet Tower, line 2, column \"Tower Cost\": \"many\" is not an integer"},
        {"a line break in an integer cell", "Tower",
         [](auto& t) { return ReplaceOnce(t, "4,Turret,35,", "4,Turret,\"3\n5\","); },
         "Sheet Tower, line 5, column \"Tower Cost\": \"3\\n5\" is not an integer"},
        {"a comma decimal", "Resource",
         [](auto& t) { return ReplaceOnce(t, "Gas,30.0", "Gas,\"30,5\""); },
         "Sheet Resource, line 4, column \"Amount\": \"30,5\" is not a decimal number written "
         "with a point"},
        {"-5 in an integer cell", "Enemy", [](auto& t) { return ReplaceOnce(t, "2,20,", "2,-5,"); },
         "Sheet Enemy, line 3, column \"Enemy Speed\": \"-5\" is negative"},
        {"-5 in a decimal cell", "Character",
         [](auto& t) { return ReplaceOnce(t, "3,260.0,", "3,-5,"); },
         "Sheet Character, line 4, column \"Character Healt\": \"-5\" is negative"},
        {"text in a level list", "Tower",
         [](auto& t) { return ReplaceOnce(t, "\"6,7,8,9,10\"", "\"4,5,x,7,9\""); },
         "Sheet Tower, line 2, column \"Tower Damage\": value 3 \"x\" of \"4,5,x,7,9\" is not a "
         "decimal number"},
        {"-5 in an integer list", "Cards",
         [](auto& t) { return ReplaceOnce(t, "Tower,2,\"2,3,5,8\"", "Tower,2,\"2,-5,5,8\""); },
         "Sheet Cards, line 3, column \"Upgrade\": value 2 \"-5\" of \"2,-5,5,8\" is negative"},
        {"a misspelt column", "Character",
         [](auto& t) { return ReplaceOnce(t, "Character Speed", "Character Sped"); },
         "Sheet Character, line 1, column \"Character Speed\": the header lacks this column"},
        {"an empty cell", "Resource",
         [](auto& t) { return ReplaceOnce(t, "1,Supplies,40.0,", "1,,40.0,"); },
         "Sheet Resource, line 2: the row holds 4 cells where the header has 5; an empty cell "
         "moves every later cell one column to the left"},
        {"a row id that is no integer", "CoinsPacks",
         [](auto& t) { return ReplaceOnce(t, "2,900", "two,900"); },
         "Sheet CoinsPacks, line 3, column \"ID\": \"two\" is not an integer row id, so the sheet "
         "cannot be loaded"},
        {"a repeated row id", "Resource", [](auto& t) { return t + "3,Gas,5.0,GasCan,HitDust\n"; },
         "Sheet Resource, line 9, column \"ID\": row id 3 repeats line 4"},
        {"a line of one cell", "CoinsPacks", [](auto& t) { return t + "4\n"; },
         "Sheet CoinsPacks, line 5: the line holds a single cell \"4\", so the game skips it"},
        {"a quote left open", "Blockers",
         [](auto& t) { return ReplaceOnce(t, "\"350,430", "350,430"); },
         "Sheet Blockers, line 4: a double quote opens here and never closes, so the rest of the "
         "sheet reads as one cell"},
        {"a wave that does not exist", "Level",
         [](auto& t) { return ReplaceOnce(t, ",301,", ",399,"); },
         "Sheet Level, line 4, column \"Wave Number 1\": \"399\" names no row of EnemyWave"},
        {"a group that does not exist", "EnemyWave",
         [](auto& t) { return ReplaceOnce(t, "1110,20,2,", "1110,77,2,"); },
         "Sheet EnemyWave, line 99, column \"EnemyGroup 1\": \"77\" names no row of EnemyGroup"},
        {"an enemy that does not exist", "EnemyGroup",
         [](auto& t) { return ReplaceOnce(t, "\n20,6,2", "\n20,0,2"); },
         "Sheet EnemyGroup, line 21, column \"Enemy ID\": \"0\" names no row of Enemy"},
        {"a card of a tower that does not exist", "Cards",
         [](auto& t) { return ReplaceOnce(t, "Tower,4,", "Tower,5,"); },
         "Sheet Cards, line 5, column \"Object ID\": \"5\" names no row of Tower (the card's Type "
         "is \"Tower\")"},
        {"a card of a blocker that does not exist", "Cards",
         [](auto& t) { return ReplaceOnce(t, "Blocker,3,", "Blocker,4,"); },
         "Sheet Cards, line 8, column \"Object ID\": \"4\" names no row of Blockers"},
    };
    for (const Case& c : cases) {
        const std::vector<SheetProblem> problems = CheckSheets(With(c.sheet, c.damage));
        const std::string all = Join(problems);
        EXPECT_NE(all.find(c.expected), std::string::npos) << c.what << ":\n" << all;
        // One damage may cause several problems, but all must be in the damaged sheet. With Tower
        // emptied, for example, the cards that name towers must not be reported as well.
        for (const SheetProblem& problem : problems)
            EXPECT_EQ(problem.Sheet, c.sheet) << c.what << ": " << problem.ToString();
    }
}

TEST_F(SheetCheckTest, AMissingSheetIsNamedWithItsPath) {
    SheetTexts sheets = *shipped;
    // Removing the entry is not the same as emptying it: a sheet without an entry is "not found",
    // while an empty text is reported as an empty sheet.
    sheets.erase("Blockers");
    const std::vector<SheetProblem> problems = CheckSheets(sheets);
    // The cards of blockers are not reported as well: there is no sheet to hold them against.
    EXPECT_EQ(Join(problems), "Sheet Blockers: not found: Definitions/Blockers\n");
}

TEST_F(SheetCheckTest, WhatTheGameGivesAMeaningIsNoProblem) {
    const SheetTexts sheets =
        With("Chests", [](auto& t) { return ReplaceOnce(t, "1,0,Free,600,", "1,0,Free,-5,"); });
    // A cooldown of 0 or less is none; 0 in a wave slot or wave column names nothing.
    EXPECT_EQ(Join(CheckSheets(sheets)), "");
    // Adds a cell to the header and to every row. Extending only the header would leave each row
    // one cell short, which is a problem of its own.
    const SheetTexts extraColumn = With("Enemy", [](auto& t) {
        std::string out;
        for (std::size_t start = 0; start < t.size();) {
            const std::size_t end = t.find('\n', start);
            out += t.substr(start, end - start) + (start == 0 ? ",Notes\n" : ",x\n");
            // The loop relies on every line, the last one included, ending in a newline: end + 1
            // then reaches t.size() and the loop stops.
            start = end + 1;
        }
        return out;
    });
    EXPECT_EQ(Join(CheckSheets(extraColumn)), "") << "columns the game does not read are free";
}

TEST_F(SheetCheckTest, EveryProblemOfEverySheetIsNamedInSheetAndLineOrder) {
    SheetTexts sheets = *shipped;
    // With changes a single sheet, so this test edits its own copy. Each second edit works on the
    // result of the first, which keeps both damages in the sheet.
    sheets["Cards"] = ReplaceOnce(sheets["Cards"], "Tower,4,\"3", "Tower,-4,\"-3");
    sheets["Cards"] = ReplaceOnce(sheets["Cards"], "Blocker,1,", "Blocker,9,");
    sheets["Tower"] = ReplaceOnce(sheets["Tower"], "4,Turret,35,", "4,Turret,x,");
    sheets["Tower"] = ReplaceOnce(sheets["Tower"], "1,Machine Gun,20,", "1,Machine Gun,-1,");
    EXPECT_EQ(Join(CheckSheets(sheets)),
              "Sheet Tower, line 2, column \"Tower Cost\": \"-1\" is negative\n"
              "Sheet Tower, line 5, column \"Tower Cost\": \"x\" is not an integer\n"
              "Sheet Cards, line 5, column \"Object ID\": \"-4\" is negative\n"
              "Sheet Cards, line 5, column \"Upgrade\": value 1 \"-3\" of \"-3,5,8,12\" is "
              "negative\n"
              "Sheet Cards, line 6, column \"Object ID\": \"9\" names no row of Blockers\n");
}

TEST_F(SheetCheckTest, AHugeCellIsQuotedShort) {
    // Far longer than the 40 characters that a message quotes before it ends the value with "...".
    const std::string huge(5000, 'a');
    const SheetTexts sheets =
        With("CoinsPacks", [&](auto& t) { return ReplaceOnce(t, "1,300,", "1," + huge + ","); });
    const std::vector<SheetProblem> problems = CheckSheets(sheets);
    // Stops here on any other count, since the next check reads problems[0]. It also shows that
    // the long cell causes no second problem.
    ASSERT_EQ(problems.size(), 1u) << Join(problems);
    EXPECT_EQ(problems[0].ToString(), "Sheet CoinsPacks, line 2, column \"Amount\": \"" +
                                          std::string(40, 'a') + "...\" is not an integer");
}

}  // namespace
}  // namespace game
