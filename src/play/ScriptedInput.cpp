/*
 * Turns script text into a list of timed input events, and one event back into a line of text. A
 * script is read line by line: each line is cut into words, its time is checked, its verb is
 * looked up, and the verb then decides which arguments must follow. The first line that fails ends
 * the parse and empties the events, so a caller gets the whole script or an error. Parsing and
 * formatting share one verb table, and their argument orders have to agree for a written line to
 * read back.
 */
#include "play/ScriptedInput.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "definitions/DefinitionValues.h"
#include "level/LevelKeys.h"
#include "platform/Log.h"

namespace game {
namespace {

struct Verb {
    const char* name;
    InputEvent::Kind kind;
};
// Read by name when parsing and by kind when formatting. A new kind needs a row here as well as a
// case in ReadArguments and in FormatInputEvent.
constexpr Verb kVerbs[] = {
    {"tap", InputEvent::Kind::Tap},
    {"hold", InputEvent::Kind::Hold},
    {"tap-screen", InputEvent::Kind::TapScreen},
    {"hold-screen", InputEvent::Kind::HoldScreen},
    {"choose-tower", InputEvent::Kind::ChooseTower},
    {"choose-blocker", InputEvent::Kind::ChooseBlocker},
    {"close-menu", InputEvent::Kind::CloseMenu},
    {"confirm", InputEvent::Kind::Confirm},
    {"cancel", InputEvent::Kind::Cancel},
    {"key", InputEvent::Kind::Key},
    {"press", InputEvent::Kind::Press},
    {"drag", InputEvent::Kind::Drag},
    {"scroll", InputEvent::Kind::Scroll},
};

const char* NameOf(InputEvent::Kind p_kind) {
    for (const Verb& verb : kVerbs) {
        if (verb.kind == p_kind)
            return verb.name;
    }
    // Reached for a kind without a row in the table; the parser knows no such verb and would
    // refuse the line.
    return "?";
}

std::vector<std::string> Words(const std::string& p_line) {
    std::vector<std::string> words;
    // Without a '#', find gives npos and substr keeps the whole line. With one, even in the middle
    // of a word, the rest is dropped: "1.5 tap 3 4 # slot" gives four words, and a line of comment
    // alone gives none.
    std::istringstream in(p_line.substr(0, p_line.find('#')));
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

std::optional<float> Number(const std::string& p_word) {
    std::optional<float> value = ParseFloat(p_word);
    // Infinity and NaN are refused here because the callers' range checks would let them through:
    // every comparison with NaN is false, so it would count as a time that is neither negative nor
    // too early.
    if (value && !std::isfinite(*value))
        return std::nullopt;
    return value;
}

// Fills p_event from the words after the verb; the reason when they do not fit.
std::optional<std::string> ReadArguments(InputEvent& p_event, const std::vector<std::string>& p_w) {
    // Word 0 is the time and word 1 the verb, so the arguments start at index 2. The caller has to
    // pass at least two words, as the unsigned subtraction would wrap round with fewer.
    const size_t args = p_w.size() - 2;
    auto count = [&](size_t p_expected, const char* p_form) -> std::optional<std::string> {
        if (args != p_expected)
            return std::string("\"") + NameOf(p_event.kind) + "\" takes " + p_form;
        return std::nullopt;
    };
    auto integer = [&](size_t p_index, int& p_out) -> bool {
        const std::optional<int> value = ParseInt(p_w[p_index]);
        if (!value)
            return false;
        p_out = *value;
        return true;
    };
    using Kind = InputEvent::Kind;
    switch (p_event.kind) {
        case Kind::Tap:
        case Kind::Hold: {
            const bool hold = p_event.kind == Kind::Hold;
            // Checking the count first keeps the indexes below inside the list: "2 hold 3 4 1.5"
            // has five words, so three arguments, and its seconds are p_w[4].
            if (auto problem = count(hold ? 3 : 2,
                                     hold ? "a column, a row and seconds" : "a column and a row"))
                return problem;
            if (!integer(2, p_event.cell.x) || !integer(3, p_event.cell.y))
                return "\"" + p_w[2] + " " + p_w[3] + "\" is not a column and a row";
            if (hold) {
                const std::optional<float> seconds = Number(p_w[4]);
                if (!seconds || *seconds < 0.0f)
                    return "\"" + p_w[4] + "\" is not a number of seconds";
                p_event.seconds = *seconds;
            }
            return std::nullopt;
        }
        case Kind::TapScreen:
        case Kind::HoldScreen: {
            const bool hold = p_event.kind == Kind::HoldScreen;
            if (auto problem = count(hold ? 3 : 2, hold ? "x, y and seconds" : "x and y"))
                return problem;
            const std::optional<float> x = Number(p_w[2]);
            const std::optional<float> y = Number(p_w[3]);
            if (!x || !y)
                return "\"" + p_w[2] + " " + p_w[3] + "\" is not a screen point";
            p_event.point = {*x, *y};
            if (hold) {
                const std::optional<float> seconds = Number(p_w[4]);
                if (!seconds || *seconds < 0.0f)
                    return "\"" + p_w[4] + "\" is not a number of seconds";
                p_event.seconds = *seconds;
            }
            return std::nullopt;
        }
        case Kind::ChooseTower:
        case Kind::ChooseBlocker:
            if (auto problem = count(1, "an id"))
                return problem;
            if (!integer(2, p_event.id))
                return "\"" + p_w[2] + "\" is not an id";
            return std::nullopt;
        case Kind::CloseMenu:
        case Kind::Confirm:
        case Kind::Cancel:
            return count(0, "nothing more");
        case Kind::Key: {
            if (auto problem = count(1, "a key name"))
                return problem;
            const std::optional<int> code = LevelKeys::FromName(p_w[2]);
            if (!code)
                return "\"" + p_w[2] + "\" is not a key the game binds (escape, back)";
            p_event.key = *code;
            return std::nullopt;
        }
        case Kind::Press:
            if (auto problem = count(1, "a button's name or path (WinPopup/Close)"))
                return problem;
            p_event.name = p_w[2];
            return std::nullopt;
        case Kind::Drag:
        case Kind::Scroll: {
            const bool drag = p_event.kind == Kind::Drag;
            if (auto problem = count(drag ? 5 : 3, drag ? "x1, y1, x2, y2 and seconds"
                                                        : "x, y and a number of notches"))
                return problem;
            // Room for a drag's five numbers; a scroll fills three. The count check above bounds
            // the loop, so it stays inside the array and fills each slot that is read below.
            std::optional<float> values[5];
            for (size_t i = 0; i + 2 < p_w.size(); ++i) {
                values[i] = Number(p_w[i + 2]);
                if (!values[i])
                    return "\"" + p_w[i + 2] + "\" is not a number";
            }
            p_event.point = {*values[0], *values[1]};
            if (!drag) {
                p_event.notches = *values[2];
                return std::nullopt;
            }
            p_event.to = {*values[2], *values[3]};
            if (*values[4] < 0.0f)
                return "\"" + p_w[6] + "\" is not a number of seconds";
            p_event.seconds = *values[4];
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::string Decimal(float p_value) {
    char buffer[64];
    // Fixed notation keeps exponents out of the script. The largest float has 39 digits before the
    // point, so the buffer holds it with its sign and four decimals.
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, p_value, std::chars_format::fixed, 4);
    std::string text(buffer, written.ec == std::errc() ? written.ptr : buffer);
    if (text.empty())
        return "0";
    // Trailing zeros say nothing ("1.5000" -> "1.5", "2.0000" -> "2").
    while (text.size() > 1 && text.back() == '0')
        text.pop_back();
    // The point stops the loop above, so the zeros of the whole part stay: "10.0000" is cut to
    // "10." and then to "10", not to "1".
    if (text.back() == '.')
        text.pop_back();
    return text;
}

}  // namespace

InputScript ParseInputScript(const std::string& p_text, const std::string& p_fileName) {
    InputScript script;
    std::istringstream in(p_text);
    float last = 0.0f;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        // Blank lines and comments count too, so the number in an error or a warning is the line's
        // place in the file.
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        auto fail = [&](const std::string& p_reason) {
            script.events.clear();
            script.error = p_fileName + ":" + std::to_string(number) + ": " + p_reason;
            return script;
        };
        // Button names and warnings go into the JSON report, which holds UTF-8 text only.
        if (!platform::IsUtf8(line))
            return fail("the line is not UTF-8 text");
        const std::vector<std::string> words = Words(line);
        if (words.empty())
            continue;
        const std::optional<float> time = Number(words[0]);
        if (!time || *time < 0.0f)
            return fail("\"" + words[0] + "\" is not a time in seconds");
        // Equal times are allowed and keep their order in the file; only a step back is refused.
        // Playback relies on this, as it looks no further than the first event that is not yet
        // due.
        if (*time < last)
            return fail("the time " + words[0] + " comes before the line above");
        if (words.size() < 2)
            return fail("an event is missing after the time");
        InputEvent event;
        event.time = *time;
        event.line = number;
        bool known = false;
        for (const Verb& verb : kVerbs) {
            if (words[1] == verb.name) {
                event.kind = verb.kind;
                known = true;
            }
        }
        if (!known)
            return fail("\"" + words[1] + "\" is not an event");
        if (auto problem = ReadArguments(event, words))
            return fail(*problem);
        last = *time;
        script.events.push_back(event);
    }
    return script;
}

// Writes the words in the order ReadArguments reads them and leaves out the event's line number. A
// drag at 1.5 s from (100, 200) to (300, 200) over half a second becomes "1.5 drag 100 200 300 200
// 0.5".
std::string FormatInputEvent(const InputEvent& p_event) {
    using Kind = InputEvent::Kind;
    std::string line = Decimal(p_event.time) + " " + NameOf(p_event.kind);
    switch (p_event.kind) {
        case Kind::Tap:
        case Kind::Hold:
            line += " " + std::to_string(p_event.cell.x) + " " + std::to_string(p_event.cell.y);
            break;
        case Kind::TapScreen:
        case Kind::HoldScreen:
            line += " " + Decimal(p_event.point.x) + " " + Decimal(p_event.point.y);
            break;
        case Kind::ChooseTower:
        case Kind::ChooseBlocker:
            line += " " + std::to_string(p_event.id);
            break;
        case Kind::Key:
            line += " " + std::string(LevelKeys::NameOf(p_event.key));
            break;
        case Kind::Press:
            line += " " + p_event.name;
            break;
        case Kind::Drag:
            line += " " + Decimal(p_event.point.x) + " " + Decimal(p_event.point.y) + " " +
                    Decimal(p_event.to.x) + " " + Decimal(p_event.to.y) + " " +
                    Decimal(p_event.seconds);
            break;
        case Kind::Scroll:
            line += " " + Decimal(p_event.point.x) + " " + Decimal(p_event.point.y) + " " +
                    Decimal(p_event.notches);
            break;
        case Kind::CloseMenu:
        case Kind::Confirm:
        case Kind::Cancel:
            break;
    }
    // The seconds come last in both holds, which lets them share the cases above with the taps.
    if (p_event.kind == Kind::Hold || p_event.kind == Kind::HoldScreen)
        line += " " + Decimal(p_event.seconds);
    return line;
}

}  // namespace game
