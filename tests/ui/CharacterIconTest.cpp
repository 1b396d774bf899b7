/*
 * Checks that a character icon switches on at most one of its three portraits for a given id. The
 * portraits are bare child objects wired in by hand, and one icon serves the whole run, so each id
 * also has to clear what the id before it left on.
 */
#include "ui/CharacterIcon.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Engine.h"
#include "platform/SceneObject.h"

namespace game {
namespace {

TEST(CharacterIconTest, SetIdShowsThatCharactersPortraitAlone) {
    platform::Engine engine;
    platform::SceneObject& object = engine.CreateObject("Portrait");
    auto& icon = object.AddComponent<CharacterIcon>();
    icon.Engineer = &object.CreateChild("Engineer");
    icon.Builder = &object.CreateChild("Builder");
    icon.Carrier = &object.CreateChild("Carrier");
    // Which of engineer, builder, carrier show, as "E", "B", "C".
    auto shown = [&] {
        return std::string(icon.Engineer->IsActiveSelf() ? "E" : "") +
               (icon.Builder->IsActiveSelf() ? "B" : "") +
               (icon.Carrier->IsActiveSelf() ? "C" : "");
    };
    // Id 0 comes right after 2, so its empty result shows that the builder's portrait was switched
    // off again.
    const std::pair<int, const char*> cases[] = {{1, "E"}, {3, "C"}, {2, "B"}, {0, ""}, {4, ""}};
    for (const auto& [id, expected] : cases) {
        icon.SetId(id);
        EXPECT_EQ(icon.DefId, id);
        EXPECT_EQ(shown(), expected) << id;
    }
}

}  // namespace
}  // namespace game
