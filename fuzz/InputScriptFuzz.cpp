// Any text as a scripted-input file (--input). It parses or names one line; every event that
// parses is written back (as --record writes it) to a line that parses to the same event, and
// writing that again gives the same line. Names are UTF-8 text, as the report needs.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "play/ScriptedInput.h"

namespace {

bool SameEvent(const game::InputEvent& p_a, const game::InputEvent& p_b) {
    return p_a.kind == p_b.kind && p_a.cell == p_b.cell && p_a.id == p_b.id && p_a.key == p_b.key &&
           p_a.name == p_b.name;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* p_data, std::size_t p_size) {
    const game::InputScript script =
        game::ParseInputScript(std::string(fuzz::Text(p_data, p_size)), "fuzz.txt");
    fuzz::Require(!script.error || script.events.empty(), "a failed script keeps no events");
    std::string recorded;
    for (const game::InputEvent& event : script.events) {
        // The name goes into the report's JSON, which takes UTF-8 only.
        fuzz::Require(platform::IsUtf8(event.name), "a button name is UTF-8 text");
        const std::string line = game::FormatInputEvent(event);
        const game::InputScript back = game::ParseInputScript(line, "recorded.txt");
        fuzz::Require(!back.error && back.events.size() == 1,
                      "the recorded line \"" + line + "\" parses back: " + back.error.value_or(""));
        fuzz::Require(SameEvent(event, back.events[0]),
                      "the recorded line \"" + line + "\" reads back as the same event");
        fuzz::Require(game::FormatInputEvent(back.events[0]) == line,
                      "the recorded line \"" + line + "\" is written the same way again");
        recorded += line + "\n";
    }
    // A whole recording replays: its times never go back.
    const game::InputScript replay = game::ParseInputScript(recorded, "recorded.txt");
    fuzz::Require(!replay.error && replay.events.size() == script.events.size(),
                  "the whole recording parses back: " + replay.error.value_or(""));
    return 0;
}
