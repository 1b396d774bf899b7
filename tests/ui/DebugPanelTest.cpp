/*
 * Drives the debug panel from listing to closing: which rows a listing makes, how a press reports
 * its id, and the key that opens the blocker list over a level. The fixture builds the panel in
 * code on a canvas of its own, inside a level test app whose sheets supply the ids. Rows and Ids
 * turn the panel and a sheet into lists of the same form, so one comparison covers missing, extra,
 * repeated and misordered rows. Presses go through the engine's input, so the number of frames run
 * between steps is part of what is tested.
 */
#include "ui/DebugPanel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/LevelTestApp.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextWithShadow.h"
#include "platform/ui/UiFactory.h"

namespace game {
namespace {

class DebugPanelTest : public ::testing::Test {
protected:
    DebugPanelTest() {
        auto& canvas = platform::UiFactory::CreateCanvas(*app.engine, "Canvas");
        panel = &DebugPanel::Build(canvas.GetSceneObject());
        app.engine->RunFrames(1);
    }
    // The rows' captions, in order.
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        // A child without a caption adds nothing to the list.
        for (const auto& child : panel->TowerPanel->Children()) {
            if (auto* caption = child->GetComponentInChildren<platform::TextWithShadow>())
                rows.push_back(caption->GetText());
        }
        return rows;
    }
    static std::vector<std::string> Ids(const Definition& p_sheet) {
        std::vector<std::string> ids;
        for (int id : p_sheet.GetKeys())
            ids.push_back(std::to_string(id));
        return ids;
    }
    leveltest::LevelTestApp app;
    DebugPanel* panel = nullptr;
};

TEST_F(DebugPanelTest, EachListingLeavesOneButtonPerIdOfItsSheet) {
    ASSERT_FALSE(panel->IsShown());
    // Listed twice on purpose: rows left over from the first call would show up as duplicates. The
    // towers listed afterwards must replace the blockers in the same way.
    panel->ShowBlockers([](int) {});
    panel->ShowBlockers([](int) {});
    EXPECT_TRUE(panel->IsShown());
    EXPECT_TRUE(panel->TowerPanel->IsActiveSelf());
    EXPECT_EQ(Rows(), Ids(app.definitions->Blockers)) << "the template is not a row";
    panel->ShowTowers([](int) {});
    EXPECT_EQ(Rows(), Ids(app.definitions->Tower));
}

TEST_F(DebugPanelTest, APressReportsItsIdOnceAndClosesThePanelOnTheSecondFrame) {
    std::vector<int> chosen;
    panel->ShowTowers([&](int p_id) { chosen.push_back(p_id); });
    app.engine->RunFrames(1);  // laid out
    const int last = app.definitions->Tower.GetKeys().back();
    // A row's object is named after its id, which is how the test finds the last one.
    platform::SceneObject* button = panel->TowerPanel->Find(std::to_string(last));
    ASSERT_NE(button, nullptr);
    const glm::vec2 at =
        button->GetComponentInChildren<platform::RectTransform>()->GetScreenRect().Center();
    platform::Input& input = app.engine->GetInput();
    input.PointerMove(at);
    // Press and release each get a frame of their own, so that the input is seen as a button going
    // down and then coming up.
    input.PointerDown(0);
    app.engine->RunFrames(1);
    input.PointerUp(0);
    app.engine->RunFrames(1);  // the click
    EXPECT_EQ(chosen, (std::vector<int>{last}));
    // This is the first frame after the click, and the panel must outlast it. The next one closes
    // it.
    app.engine->RunFrames(1);
    EXPECT_TRUE(panel->IsShown()) << "still there the frame after the press";
    app.engine->RunFrames(1);
    EXPECT_FALSE(panel->IsShown());
    EXPECT_FALSE(panel->TowerPanel->IsActiveSelf());
    // Checked again after closing, so a second report during the extra frames would be noticed.
    EXPECT_EQ(chosen.size(), 1u);
}

TEST_F(DebugPanelTest, TheDevelopmentKeyOpensTheBlockerListOverALevel) {
    if (!DebugPanel::kKeyEnabled)
        GTEST_SKIP() << "a release build has no debug key";
    platform::Input& input = app.engine->GetInput();
    // Without a level the key must do nothing. It is released again so that the press further down
    // counts as a new one.
    input.KeyDown(DebugPanel::kKey);
    app.engine->RunFrames(1);
    input.KeyUp(DebugPanel::kKey);
    EXPECT_FALSE(panel->IsShown()) << "no level yet";

    // The map is registered before the load that needs it.
    app.RegisterMap("Level2", {"....1", "..B..", "T...."});
    app.loader->Load(2);
    input.KeyDown(DebugPanel::kKey);
    app.engine->RunFrames(1);
    input.KeyUp(DebugPanel::kKey);
    EXPECT_TRUE(panel->IsShown());
    EXPECT_EQ(Rows(), Ids(app.definitions->Blockers));
}

}  // namespace
}  // namespace game
