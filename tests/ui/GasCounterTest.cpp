// The gas counter before and after its level exists (a level load can wait for start-up).
#include "ui/CurrencyElement.h"

#include <gtest/gtest.h>

#include "level/LevelTestApp.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiFactory.h"

namespace game {
namespace {

TEST(GasCounterTest, ShowsTheAmountAloneUntilItsLevelIsThere) {
    leveltest::LevelTestApp app;
    platform::Label& label = platform::UiFactory::CreateLabel(
        app.engine->CreateObject("Gas"), "Amount", "", 40.0f, {200, 60}, {1, 1, 1, 1});
    auto& counter = label.GetSceneObject().AddComponent<CurrencyElement>();
    counter.AmountText = &label;
    app.engine->RunFrames(1);

    counter.Set({Currency::GAS, 7});
    EXPECT_EQ(label.text, "7");
    // The balance does change here. The label must keep the 7 it was given, because the counter
    // doesn't follow gas without a level.
    app.models->Currencies.AddAmount(Currency::GAS, 3);
    EXPECT_EQ(label.text, "7") << "no level, so the change is not this counter's yet";

    app.RegisterMap("Level2", {"....1", "..B..", "T...."});
    app.loader->Load(2);
    ASSERT_NE(app.loader->Level(), nullptr);
    // The count starts from 0 although 3 gas was added before the load.
    counter.Set({Currency::GAS, app.Gas()});
    // Read from the sheet, so that a new goal in the data does not break the test.
    const std::string goal =
        std::to_string(app.definitions->Level.GetInt(2, "Level Win Condition"));
    EXPECT_EQ(label.text, "0 / " + goal);
    // No Set this time: with a level there, the change itself must update the label.
    app.models->Currencies.AddAmount(Currency::GAS, 10);
    EXPECT_EQ(label.text, "10 / " + goal);

    app.loader->UnloadLevel();
    // A frame passes after the unload before the counter is set again.
    app.engine->RunFrames(1);
    counter.Set({Currency::GAS, 4});
    EXPECT_EQ(label.text, "4") << "the goal went with the level";
}

}  // namespace
}  // namespace game
