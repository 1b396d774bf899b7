// The inventory and the upgrade screen as the level scene lays them out: upgrade prices, which
// cards can be upgraded, the counts against prices in their colours, a refused card's shake, the
// upgrade screen's before and after values, and a confirmed upgrade saved once.
#include "ui/InventoryScreen.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "definitions/CSVStaticParser.h"
#include "level/LevelSceneBehaviour.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/Button.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextWithShadow.h"
#include "ui/CardElement.h"
#include "ui/CardScreensFixture.h"
#include "ui/InventoryInterface.h"
#include "ui/MenuText.h"
#include "ui/UpgradeScreen.h"

namespace game {
namespace {

// Builds both screens as the level scene does and drives them through the controller. Tests set
// card amounts and upgrade levels in the models first, then open a screen, because the screens
// read their values when they are opened or set.
class InventoryScreenTest : public testing::CardScreensFixture {
protected:
    InventoryScreenTest() {
        // The controller only holds and binds the screens here: it never starts.
        platform::SceneObject& holder = engine.CreateObject("Controller");
        // Done before the controller is added, so that it lands on an object that is already
        // inactive.
        holder.SetActive(false);
        controller = &holder.AddComponent<LevelSceneBehaviour>();
        InventoryInterface::Build(*canvas, *controller);
        // Both pointers are read after Build, which is what fills in the controller's references.
        inventory = controller->InventoryScreen.Get();
        upgrade = controller->UpgradeScreen.Get();
        Frames(2);
    }

    // Can only raise the level, one step at a time; a lower level than the current one changes
    // nothing. It relies on each UpgradeTower call adding a step, or the loop would not end.
    void SetTowerUpgrade(int p_tower, int p_level) {
        while (models->Level.GetTowerUpgrade(p_tower) < p_level)
            models->Level.UpgradeTower(p_tower);
    }
    void SetBlockerUpgrade(int p_blocker, int p_level) {
        while (models->Level.GetBlockerUpgrade(p_blocker) < p_level)
            models->Level.UpgradeBlocker(p_blocker);
    }
    // Goes through the controller, as the game does, and then waits a second.
    void OpenInventory() {
        controller->OnInventoryOpen();
        Frames(60);  // settled and the layout frozen
    }
    // The result is dereferenced unchecked, so pass ids that have a card, here 1 to 7.
    CardElement& Element(int p_id) { return *inventory->Element(p_id); }
    std::string AmountOf(int p_id) { return Element(p_id).Amount->GetText(); }
    platform::Color AmountColour(int p_id) { return Element(p_id).Amount->Text->color; }
    // The shake is a tween on the card's own rectangle, so ask right after the tap, before it has
    // run out.
    bool Shaking(int p_id) {
        return engine.Service<platform::TweenService>().IsTweening(
            *Element(p_id).GetComponent<platform::RectTransform>());
    }
    // The sheet's value at an upgrade level, as the cards write it.
    static std::string Value(const Definition& p_sheet, int p_id, std::string_view p_column,
                             int p_upgrade) {
        // The column is indexed from 0: upgrade 3 picks the fourth value, on a card that reads
        // "4.lvl".
        return MenuText::ShortDecimal(
            p_sheet.GetLevelValues(p_id, p_column)[static_cast<size_t>(p_upgrade)]);
    }
    void TapCard(int p_id) { Tap(Element(p_id).Button->GetSceneObject()); }

    LevelSceneBehaviour* controller = nullptr;
    InventoryScreen* inventory = nullptr;
    UpgradeScreen* upgrade = nullptr;
};

TEST(InventoryPriceTest, PieceOfTheCurrentUpgradeThenTheLast) {
    Definition cards("Cards");
    cards.Load(CSVStaticParser::ParseCSV(
        "ID,Type,Object ID,Upgrade\n1,Tower,1,\"2,4,8,16\"\n2,Blocker,1,5\n"));
    struct Case {
        int upgrade;
        int listed;
        int single;
    };
    // Card 1 lists 2, 4, 8, 16, and the upgrade level picks the entry: 0 costs 2, 3 costs 16.
    // Level 4 is past the end and stays with the last, 16. Card 2 has a single price, so it costs
    // 5 throughout.
    for (const Case c :
         {Case{0, 2, 5}, Case{1, 4, 5}, Case{2, 8, 5}, Case{3, 16, 5}, Case{4, 16, 5}}) {
        SCOPED_TRACE("upgrade " + std::to_string(c.upgrade));
        LevelModel level;
        // Tower 1 and blocker 1 get the same level because a card finds its upgrade by type and
        // object id: card 1 reads the first list, card 2 the second.
        level.TowerUpgrades.push_back({1, c.upgrade});
        level.BlockerUpgrades.push_back({1, c.upgrade});
        EXPECT_EQ(InventoryScreen::GetUpgradePrice(cards, level, 1), c.listed);
        EXPECT_EQ(InventoryScreen::GetUpgradePrice(cards, level, 2), c.single);
    }
}

TEST_F(InventoryScreenTest, TopLevelIsNeverUpgradable) {
    // Far more cards than any price, so that the level alone can refuse the upgrade.
    SetCards(1, 1000);
    SetTowerUpgrade(1, 3);
    EXPECT_TRUE(InventoryScreen::CanUpgrade(definitions->Cards, *models, 1));
    SetTowerUpgrade(1, 4);
    EXPECT_FALSE(InventoryScreen::CanUpgrade(definitions->Cards, *models, 1));
}

TEST_F(InventoryScreenTest, AnUnreadablePriceIsNamedAndNeverMet) {
    // Replaces the whole sheet with one card whose price is not a number.
    definitions->Cards.Load(CSVStaticParser::ParseCSV(
        "ID,Name,Image,Rarity,Type,Object ID,Upgrade\n1,Machine Gun,Card1,Common,Tower,1,lots\n"));
    SetCards(1, 1000);
    platform::LogCapture log;
    EXPECT_FALSE(InventoryScreen::CanUpgrade(definitions->Cards, *models, 1));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "lots")) << "the sheet names the cell";
    OpenInventory();
    // A dash stands in for the unreadable price. Even 1,000 cards don't meet it, so the tap is
    // refused with a shake.
    EXPECT_EQ(AmountOf(1), "1000/-");
    TapCard(1);
    EXPECT_TRUE(Shaking(1));
}

TEST_F(InventoryScreenTest, SevenCardsNamedForTheirButtonPaths) {
    for (int id = 1; id <= 7; ++id) {
        ASSERT_NE(inventory->Element(id), nullptr);
        EXPECT_EQ(Element(id).GetSceneObject().GetName(), "Card" + std::to_string(id));
        EXPECT_EQ(Element(id).Id, id);
        EXPECT_EQ(Element(id).Name->GetText(), definitions->Cards.GetValue(id, "Name"));
        // Inventory cards keep the rarity line hidden.
        EXPECT_FALSE(Element(id).Rarity->GetSceneObject().IsActiveSelf());
    }
    EXPECT_EQ(inventory->GetSceneObject().GetName(), "InventoryScreen");
}

TEST_F(InventoryScreenTest, ShortOfThePriceReadsWhiteAndATapShakes) {
    SetTowerUpgrade(1, 1);  // the second upgrade of card 1 costs 5
    SetCards(1, 3);
    OpenInventory();
    EXPECT_EQ(AmountOf(1), "3/5");
    EXPECT_EQ(AmountColour(1), platform::Colors::White);
    EXPECT_FALSE(Element(1).UpgradeImage->IsActiveSelf());
    EXPECT_FALSE(Element(1).CanUpgrade);
    EXPECT_FALSE(inventory->CardsLayout->IsEnabled());
    TapCard(1);
    // Checked before more frames run, while the shake is still going.
    EXPECT_TRUE(Shaking(1));
    Frames(60);
    EXPECT_FALSE(upgrade->IsOpened());
    // A refused tap must not spend anything.
    EXPECT_EQ(models->Cards.GetAmount(1), 3);
}

TEST_F(InventoryScreenTest, PriceMetReadsGreenAndATapOpensTheUpgrade) {
    SetTowerUpgrade(1, 1);
    // Exactly the price: meeting it is enough, no spare card is needed.
    SetCards(1, 5);
    OpenInventory();
    EXPECT_EQ(AmountOf(1), "5/5");
    EXPECT_EQ(AmountColour(1), platform::Colors::Green);
    EXPECT_TRUE(Element(1).UpgradeImage->IsActiveSelf());
    TapCard(1);
    EXPECT_FALSE(Shaking(1));
    EXPECT_TRUE(upgrade->IsOpened());
    EXPECT_EQ(upgrade->CardId(), 1);
    // The upgrade screen counts as opened at once, while the inventory is checked for being hidden
    // after a second of frames.
    Frames(60);
    EXPECT_FALSE(inventory->GetSceneObject().IsActiveSelf());  // hidden behind the upgrade
}

TEST_F(InventoryScreenTest, ValuesAndLevelAtTheCurrentUpgrade) {
    // The two cards get different levels, so a value read with the wrong card's level would be
    // noticed. The level shown is one above the upgrade: 3 reads "4.lvl", 2 reads "3.lvl".
    SetTowerUpgrade(2, 3);    // card 2 upgrades tower 2
    SetBlockerUpgrade(1, 2);  // card 5 upgrades blocker 1
    OpenInventory();
    EXPECT_EQ(Element(2).DmgText->text, Value(definitions->Tower, 2, "Tower Damage", 3));
    EXPECT_EQ(Element(2).RadiusText->text, Value(definitions->Tower, 2, "Tower Radius", 3));
    EXPECT_EQ(Element(2).FireRateText->text, Value(definitions->Tower, 2, "Tower Fire Rate", 3));
    EXPECT_EQ(Element(2).LevelTxt->text, "4.lvl");
    EXPECT_TRUE(Element(2).TowerParams->IsActiveSelf());
    EXPECT_FALSE(Element(2).BlockerParams->IsActiveSelf());
    EXPECT_EQ(Element(5).Hp->text, Value(definitions->Blockers, 1, "Blocker Health", 2));
    EXPECT_EQ(Element(5).Bt->text, Value(definitions->Blockers, 1, "Blocker Building Time", 2));
    EXPECT_EQ(Element(5).LevelTxt->text, "3.lvl");
    EXPECT_FALSE(Element(5).TowerParams->IsActiveSelf());
    EXPECT_TRUE(Element(5).BlockerParams->IsActiveSelf());
}

TEST_F(InventoryScreenTest, ConfirmSpendsThePriceSavesBothFilesAndShowsTheNextPrice) {
    SetTowerUpgrade(1, 1);
    // Confirming takes the 5 cards of the second price and leaves 2. The upgrade goes from 1 to 2,
    // so the third price, 8, is next: "2/8" at "3.lvl".
    SetCards(1, 7);
    OpenInventory();
    TapCard(1);
    Frames(60);
    // The saved files are deleted first, so whatever is found in them afterwards was written by
    // the confirmation.
    std::filesystem::remove(data.Path() / "Cards");
    std::filesystem::remove(data.Path() / "Level");
    controller->ConfirmUpgrade();
    EXPECT_EQ(models->Cards.GetAmount(1), 2);
    EXPECT_EQ(models->Level.GetTowerUpgrade(1), 2);
    // Matched as raw text, so this depends on the file having no spaces and on the order of the
    // fields.
    EXPECT_NE(PlayerFile("Cards").find("{\"Id\":1,\"Amount\":2}"), std::string::npos);
    EXPECT_NE(PlayerFile("Level").find("{\"TowerId\":1,\"Upgrade\":2}"), std::string::npos);
    // The inventory must be back, with its new numbers, before a single frame has run; the upgrade
    // screen has a second to finish closing.
    EXPECT_TRUE(inventory->GetSceneObject().IsActiveSelf());
    EXPECT_EQ(AmountOf(1), "2/8");
    EXPECT_EQ(Element(1).LevelTxt->text, "3.lvl");
    Frames(60);
    EXPECT_FALSE(upgrade->IsOpened());
    EXPECT_TRUE(inventory->IsOpened());
}

TEST_F(InventoryScreenTest, UpgradeShowsTheNextLevelBesideTheCurrent) {
    SetTowerUpgrade(1, 3);
    // Set fills both cards without opening the screen, and an amount of 0 doesn't stop it from
    // showing the next level.
    upgrade->Set(1, Card{1, 0});
    const CardElement& before = *upgrade->BeforeUpgrade;
    const CardElement& after = *upgrade->AfterUpgrade;
    EXPECT_EQ(before.LevelTxt->text, "4.lvl");
    EXPECT_EQ(after.LevelTxt->text, "5.lvl");
    const Definition& towers = definitions->Tower;
    EXPECT_EQ(before.DmgText->text, Value(towers, 1, "Tower Damage", 3));
    EXPECT_EQ(after.DmgText->text, Value(towers, 1, "Tower Damage", 4));
    EXPECT_EQ(before.FireRateText->text, Value(towers, 1, "Tower Fire Rate", 3));
    EXPECT_EQ(after.FireRateText->text, Value(towers, 1, "Tower Fire Rate", 4));
    EXPECT_EQ(before.RadiusText->text, Value(towers, 1, "Tower Radius", 3));
    EXPECT_EQ(after.RadiusText->text, Value(towers, 1, "Tower Radius", 4));
    // If both levels had the same damage in the sheet, the checks above could not tell the two
    // cards apart.
    EXPECT_NE(before.DmgText->text, after.DmgText->text);
    EXPECT_EQ(before.Name->GetText(), "Machine Gun");
}

TEST_F(InventoryScreenTest, BlockerAfterTowerShowsOnlyTheBlockerValues) {
    // A tower goes first on the same screen, so its value block has to be switched off again when
    // the blocker is set.
    upgrade->Set(1, Card{1, 0});
    upgrade->Set(6, Card{6, 0});  // card 6 upgrades blocker 2
    for (const CardElement* element : {upgrade->BeforeUpgrade.Get(), upgrade->AfterUpgrade.Get()}) {
        EXPECT_FALSE(element->TowerParams->IsActiveSelf());
        EXPECT_TRUE(element->BlockerParams->IsActiveSelf());
    }
    // Blocker 2 has no upgrades, so the cards compare level 0 with level 1.
    EXPECT_EQ(upgrade->BeforeUpgrade->Hp->text,
              Value(definitions->Blockers, 2, "Blocker Health", 0));
    EXPECT_EQ(upgrade->AfterUpgrade->Hp->text,
              Value(definitions->Blockers, 2, "Blocker Health", 1));
    EXPECT_EQ(upgrade->AfterUpgrade->LevelTxt->text, "2.lvl");
}

TEST_F(InventoryScreenTest, DoubleConfirmUpgradesOnce) {
    SetCards(1, 50);  // enough for two upgrades
    OpenInventory();
    TapCard(1);
    Frames(60);
    controller->ConfirmUpgrade();
    // Comes before any frame has run, while the screen is still closing. A second upgrade would
    // cost 5 more and leave 42 cards; the 47 expected below is the first price, 3, paid once.
    controller->ConfirmUpgrade();
    EXPECT_FALSE(upgrade->ConfirmUpgrade());  // the closing screen itself refuses as well
    EXPECT_EQ(models->Level.GetTowerUpgrade(1), 1);
    EXPECT_EQ(models->Cards.GetAmount(1), 47);
}

TEST_F(InventoryScreenTest, NoUpgradePastTheTop) {
    SetCards(1, 50);
    SetTowerUpgrade(1, 4);
    // Set and opened directly, skipping the inventory's own check, so that the upgrade screen has
    // to refuse by itself. The 50 cards rule out the price as the reason.
    upgrade->Set(1, Card{1, 50});
    upgrade->Open();
    Frames(60);
    EXPECT_FALSE(upgrade->ConfirmUpgrade());
    EXPECT_EQ(models->Level.GetTowerUpgrade(1), 4);
    EXPECT_EQ(models->Cards.GetAmount(1), 50);
}

}  // namespace
}  // namespace game
