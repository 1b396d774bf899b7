// The in-level screen and the build menus as the player meets them in the booted game.
#include "ui/LevelInterface.h"

#include <gtest/gtest.h>

#include "level/PlayedLevel.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextWithShadow.h"
#include "platform/ui/UiImage.h"
#include "ui/BlockerCard.h"
#include "ui/BlockerMenu.h"
#include "ui/CharacterIcon.h"
#include "ui/CharacterPanel.h"
#include "ui/CharactersPanel.h"
#include "ui/CurrencyElement.h"
#include "ui/GameScreen.h"
#include "ui/LevelResources.h"
#include "ui/RemoveBlockerTowerConfirmPopup.h"
#include "ui/TowerCard.h"
#include "ui/TowerMenu.h"
#include "units/BlockerData.h"
#include "units/CharacterBuilder.h"
#include "units/CharacterCarrier.h"
#include "units/TowerData.h"

namespace game {
namespace {

// The price colours the menus are checked against: red when the cost exceeds the supplies, green
// when it is covered.
const platform::Color kRed = platform::Colors::Red;
const platform::Color kGreen = platform::Colors::Green;

// GoogleTest constructs a new fixture for each test, so every test has its own booted game, and
// supplies, tower upgrades and open menus never carry over from one to the next. The accessors
// dereference the scene's handles anew at each call.
class LevelInterfaceTest : public ::testing::Test {
protected:
    playtest::PlayedLevel game;

    LevelResources& Resources() { return *game.Scene().LevelScreen->LevelResources; }
    CharactersPanel& Characters() { return *Resources().CharactersPanel; }
    // Panels count from 0 while character definitions count from 1: panel 2 belongs to definition
    // 3. An index out of range throws from at().
    CharacterPanel& Panel(int p_index) { return *Characters().Panels.at(p_index); }
    std::string Text(const CurrencyElement& p_counter) { return p_counter.AmountText->text; }
    TowerMenu& Towers() { return *game.Scene().TowerMenu; }
    BlockerMenu& Blockers() { return *game.Scene().BlockerMenu; }
    // An empty handle counts as hidden. Only the object's own active flag is read, so a hidden
    // parent goes unnoticed here.
    bool Shown(const platform::Handle<platform::SceneObject>& p_object) {
        return p_object && p_object->IsActiveSelf();
    }
};

TEST_F(LevelInterfaceTest, TheGasCounterShowsTheGoalAndPopsOnEveryCollection) {
    CurrencyElement& gas = *Resources().Gas;
    const std::string goal =
        " / " + std::to_string(game.Definitions().Level.GetInt(1, "Level Win Condition"));
    EXPECT_EQ(Text(gas), "0" + goal);
    EXPECT_EQ(Text(*Resources().Supply), "0");
    game.Models().Currencies.AddAmount(Currency::SUPPLY, 12);
    EXPECT_EQ(Text(*Resources().Supply), "12");

    game.TapCell(5, 6);  // the carrier fetches a load of gas
    // The wait ends on the first frame in which the counter is larger than normal, so the text is
    // compared while the pop is under way. One load brings 10.
    float biggest = 0.0f;
    ASSERT_TRUE(game.FramesUntil([&] {
        biggest = std::max(biggest, gas.GetTransform().localScale.x);
        return biggest > 1.0f;
    }));
    EXPECT_EQ(Text(gas), "10" + goal);
    // Thirty frames are the time allowed for the scale to return to exactly 1.
    game.Frames(30);
    EXPECT_LE(gas.GetTransform().localScale.x, 1.3f);
    EXPECT_FLOAT_EQ(gas.GetTransform().localScale.x, 1.0f) << "back from its pop";
}

TEST_F(LevelInterfaceTest, TheTowerMenuShowsEachTowerAndColoursItsPriceByTheSupplies) {
    game.Models().Currencies.SetAmount(Currency::SUPPLY, 44);
    // Two upgrades take tower 3 from level 1 to level 3, which its card shows as "3.lvl". They
    // come before the menu opens, so the card has the final level to show from the start.
    game.Models().Level.UpgradeTower(3);
    game.Models().Level.UpgradeTower(3);
    game.Scene().OpenTowerMenu([](int) {});
    game.Frames(2);
    const char* names[] = {"Machine Gun", "Cannon", "Sniper", "Turret"};
    for (int id = 1; id <= 4; ++id) {
        const TowerCard& card = *Towers().CardOf(id);
        SCOPED_TRACE(names[id - 1]);
        EXPECT_EQ(card.Title->GetText(), names[id - 1]);
        const int cost = game.Definitions().Tower.GetInt(id, "Tower Cost");
        EXPECT_EQ(card.Price->GetText(), std::to_string(cost));
        // The comparison is strict because a cost equal to the supplies can be paid: with 44
        // supplies a price of 44 is green and 45 is red.
        EXPECT_EQ(card.Price->Text->color, cost > 44 ? kRed : kGreen);
        EXPECT_NE(card.Image->sprite, nullptr) << "its picture";
    }
    const TowerCard& sniper = *Towers().CardOf(3);
    EXPECT_EQ(sniper.LevelText->text, "3.lvl");
    // These figures are literals, unlike the cost above, so a change to the stats of tower 3 at
    // level 3, or of tower 1 at level 1, has to be repeated here.
    EXPECT_EQ(sniper.RadiusText->text, "5");
    EXPECT_EQ(sniper.DmgText->text, "26");
    EXPECT_EQ(sniper.FireRateText->text, "1.3");
    EXPECT_EQ(Towers().CardOf(1)->FireRateText->text, "0.4");
    EXPECT_EQ(Towers().CardOf(1)->LevelText->text, "1.lvl");

    game.Scene().CloseTowerMenu();
    game.Models().Currencies.SetAmount(Currency::SUPPLY, 45);
    // No frame runs after this opening, so the new colours must already be in place when the call
    // returns.
    game.Scene().OpenTowerMenu([](int) {});
    EXPECT_EQ(Towers().CardOf(2)->Price->Text->color, kGreen) << "45 pays for the cannon";
    EXPECT_EQ(Towers().CardOf(3)->Price->Text->color, kRed);
}

TEST_F(LevelInterfaceTest, TheBlockerMenuMakesOneCardPerRowOnEveryOpen) {
    // The second pass shows that reopening neither adds to the cards of the first opening nor
    // loses any of them.
    for (int open = 0; open < 2; ++open) {
        game.Scene().OpenBlockerMenu([](int) {});
        game.Frames(2);
        const std::vector<BlockerCard*> cards = Blockers().Cards();
        // The sizes are asserted first because the loop uses one index for both lists.
        ASSERT_EQ(cards.size(), game.Definitions().Blockers.GetKeys().size());
        for (size_t i = 0; i < cards.size(); ++i)
            EXPECT_EQ(cards[i]->DefId(), game.Definitions().Blockers.GetKeys()[i]);
        game.Scene().CloseBlockerMenu();
        game.Frames(60);
    }
    game.Scene().OpenBlockerMenu([](int) {});
    const BlockerCard& fence = *Blockers().CardOf(1);
    EXPECT_EQ(fence.Title->GetText(), "Wooden Fence");
    EXPECT_EQ(fence.Price->GetText(), "5");
    EXPECT_EQ(fence.Price->Text->color, kRed) << "no supplies yet";
    EXPECT_EQ(fence.Hp->text, "60");
    EXPECT_EQ(fence.Bt->text, "2");
    EXPECT_EQ(fence.LevelText->text, "1.lvl");
}

TEST_F(LevelInterfaceTest, ACardPicksItsIdForTheWaitingBuildOnceAndClosesTheMenu) {
    // A list, not a single value, so that a callback that runs twice leaves a second entry.
    std::vector<int> chosen;
    game.Scene().OpenTowerMenu([&](int p_id) { chosen.push_back(p_id); });
    game.TapButton(Towers(), *Towers().CardOf(4)->Button);
    EXPECT_EQ(chosen, (std::vector<int>{4}));
    EXPECT_FALSE(Towers().IsOpened());
    game.Scene().TowerSelected(2);  // nothing is waiting any more
    // A callback kept after its first use would make this 4, 2.
    EXPECT_EQ(chosen, (std::vector<int>{4}));

    // The id is negated to tell the two callbacks apart: card 3 must add -3, and a 3 would mean
    // that the tower callback had run.
    game.Scene().OpenBlockerMenu([&](int p_id) { chosen.push_back(-p_id); });
    game.TapButton(Blockers(), *Blockers().CardOf(3)->Button);
    EXPECT_EQ(chosen, (std::vector<int>{4, -3}));
    EXPECT_FALSE(Blockers().IsOpened());
}

TEST_F(LevelInterfaceTest, TheRemovalPopupAsksAboutTheTowerWhenGivenBoth) {
    auto& popup = *game.Scene().RemoveBlockerTowerConfirmPopup;
    popup.SetData(std::make_shared<BlockerData>(), nullptr);
    EXPECT_EQ(popup.Text->text, "Remove blocker ?");
    // The tower takes precedence over the blocker, and the question left by the previous call has
    // to be replaced in the text and in its shadow.
    popup.SetData(std::make_shared<BlockerData>(), std::make_shared<TowerData>());
    EXPECT_EQ(popup.Text->text, "Remove tower ?");
    EXPECT_EQ(popup.ShadowText->text, "Remove tower ?");
    game.Scene().ShowRemoveBlockerTowerConfirmPopup(nullptr, std::make_shared<TowerData>());
    game.TapButton(popup, *popup.CancelButton);
    EXPECT_FALSE(popup.IsOpened());
    EXPECT_NE(popup.TowerData, nullptr) << "cancel keeps the data until the next fill";
}

TEST_F(LevelInterfaceTest, CharacterPanelsFollowTheirCharacters) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Panel(i).DefId, i + 1);
        const CharacterIcon* icon =
            Panel(i).GetSceneObject().GetComponentInChildren<CharacterIcon>();
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->DefId, i + 1);
        // Panel 0 shows the engineer and panel 2 the carrier, so for panel 1 both of these must be
        // off.
        EXPECT_EQ(icon->Engineer->IsActiveSelf(), i == 0);
        EXPECT_EQ(icon->Carrier->IsActiveSelf(), i == 2);
        EXPECT_FALSE(Shown(Panel(i).BusyImage));
    }
    game.TapCell(5, 6);
    game.Frame();
    EXPECT_TRUE(Shown(Panel(2).BusyImage)) << "the carrier is at work";
    EXPECT_FALSE(Shown(Panel(1).BusyImage));

    auto& builder = *game.Level().GetPlayableCharacter<CharacterBuilder>();
    const float full = Panel(1).FullWidth();
    // With a zero width the comparisons below would hold for a bar that never moves.
    ASSERT_GT(full, 0.0f);
    // A quarter of the maximum is taken from full health, which leaves 0.75 of the width.
    builder.DoDamage(builder.MaxHP() / 4.0f);
    game.Frame();
    EXPECT_FLOAT_EQ(Panel(1).ProgressImage->GetSize().x, full * 0.75f);
    // The share of health left would now be a division by zero, and the bar has to turn that into
    // a width of 0.
    builder.MaxHP(0.0f);
    game.Frame();
    EXPECT_FLOAT_EQ(Panel(1).ProgressImage->GetSize().x, 0.0f) << "an empty bar, not a NaN";
}

TEST_F(LevelInterfaceTest, InfoBoxesOpenOneAtATime) {
    game.Tap(playtest::PlayedLevel::CentreOf(*Resources().Gas));
    EXPECT_TRUE(Shown(Resources().Info1));
    game.Tap(playtest::PlayedLevel::CentreOf(Panel(0)));
    EXPECT_TRUE(Shown(Panel(0).Info));
    EXPECT_FALSE(Shown(Resources().Info1)) << "the resource panel's closes too";
    // Opening one panel's box closes the box of another, and the second tap on the same panel
    // below works as a toggle.
    game.Tap(playtest::PlayedLevel::CentreOf(Panel(2)));
    EXPECT_TRUE(Shown(Panel(2).Info));
    EXPECT_FALSE(Shown(Panel(0).Info));
    game.Tap(playtest::PlayedLevel::CentreOf(Panel(2)));
    EXPECT_FALSE(Shown(Panel(2).Info)) << "a second tap closes it";

    // The handlers are called directly from here on. Index 0 stands for Info1 and 1 for Info2, and
    // two calls with the same index leave the box closed.
    Resources().OnInfoClicked(0);
    Resources().OnInfoClicked(0);
    EXPECT_FALSE(Shown(Resources().Info1));
    EXPECT_FALSE(Shown(Resources().Info2));
    Resources().OnInfoClicked(1);
    // -1 is neither of the two indices, yet the box opened just before must be closed afterwards.
    Resources().HideInfo(-1);
    EXPECT_FALSE(Shown(Resources().Info2));
    EXPECT_TRUE(game.Scene().ShownMessages().empty()) << "no tap on the panels reached the level";
}

TEST_F(LevelInterfaceTest, TheLevelPlaysItsMusicAndCountsItsOneShotSounds) {
    auto* audio =
        dynamic_cast<platform::NullAudioBackend*>(&platform::AudioBackend::Of(*game.engine));
    // The cast yields null for any other backend, and CountPlays below needs this one.
    ASSERT_NE(audio, nullptr);
    platform::AudioSource& player = *game.Scene().MusicPlayer;
    EXPECT_EQ(player.GetClip()->GetName(), "Sounds/ingame");
    EXPECT_TRUE(player.GetLoop());
    EXPECT_TRUE(player.IsPlaying());

    game.Scene().PlayOneShotSound(LevelSceneBehaviour::SOUND_TOWER_ATTACK);
    game.Scene().PlayOneShotSound(LevelSceneBehaviour::SOUND_TOWER_ATTACK);
    {
        // The block ends the log capture right after the unknown name has been tried.
        platform::LogCapture quiet;
        game.Scene().PlayOneShotSound("no_such_sound");
    }
    EXPECT_EQ(audio->CountPlays("Sounds/tower_attack"), 2);
    // The backend counts by clip path and the scene by the bare name, so the two tallies have
    // different keys but must agree.
    EXPECT_EQ(game.Scene().PlayedSounds().at("tower_attack"), 2);
    EXPECT_EQ(game.Scene().PlayedSounds().count("no_such_sound"), 0u) << "nothing was played";
    EXPECT_TRUE(player.IsPlaying()) << "the music goes on";
}

}  // namespace
}  // namespace game
