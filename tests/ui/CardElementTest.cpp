// The card element: its look's parts, the one subscription to the cards model however often it
// is given a card, its count following, its tap and its shake back to rest.
#include "ui/CardElement.h"

#include <gtest/gtest.h>

#include "platform/tween/TweenService.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextWithShadow.h"
#include "ui/CardElementView.h"
#include "ui/CardScreensFixture.h"

namespace game {
namespace {

// Checks a card element built on the fixture's canvas against the live cards model. Set gives the
// element a card and ties it to the model's OnCardChanged; from then on AddAmount on the model
// reaches the element's text through that event. Taps go in through the engine's input and come
// out through OnCardClicked. The tests share the fixture's engine, so anything that takes time,
// such as a shake or a destruction, needs Frames to move on.
class CardElementTest : public testing::CardScreensFixture {
protected:
    CardElementTest() : element(&CardElementView::Build(*canvas, "Card1")) { Frames(2); }

    std::string AmountText() const { return element->Amount->GetText(); }

    CardElement* element;
};

TEST_F(CardElementTest, LookHasEveryPartAndAButtonNamedButton) {
    EXPECT_EQ(element->GetSceneObject().GetName(), "Card1");
    ASSERT_NE(element->Button.Get(), nullptr);
    EXPECT_EQ(element->Button->GetSceneObject().GetName(), "Button");
    EXPECT_EQ(element->Button->GetSceneObject().GetParent(), &element->GetSceneObject());
    EXPECT_TRUE(element->Amount && element->Rarity && element->Name && element->LevelTxt &&
                element->Image && element->UpgradeImage && element->TowerParams &&
                element->BlockerParams && element->RadiusText && element->DmgText &&
                element->FireRateText && element->Hp && element->Bt);
    EXPECT_FALSE(element->UpgradeImage->IsActiveSelf());
}

TEST_F(CardElementTest, ListensOnceHoweverOftenItIsSet) {
    const int before = models->Cards.OnCardChanged.Count();
    for (int i = 0; i < 5; ++i)
        element->Set(Card{2, 0});
    // The count was taken after the build and before the first Set, so five calls together add
    // exactly one subscription.
    EXPECT_EQ(models->Cards.OnCardChanged.Count(), before + 1);

    int raised = 0;
    auto counter = models->Cards.OnCardChanged.Connect([&](int, int) { ++raised; });
    // A marker text: the "4" expected below can then only come from the change event rewriting it.
    element->Amount->SetText("3/5");
    models->Cards.AddAmount(2, 4);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(AmountText(), "4");
    EXPECT_EQ(element->GetCard().Amount, 4);
}

TEST_F(CardElementTest, FollowsOnlyTheCardItWasLastGiven) {
    element->Set(Card{1, 0});
    element->Set(Card{3, 0});
    // Card 1 was replaced by card 3, so its change must leave this marker alone.
    element->Amount->SetText("x");
    models->Cards.AddAmount(1, 2);
    EXPECT_EQ(AmountText(), "x");
    models->Cards.AddAmount(3, 6);
    EXPECT_EQ(AmountText(), "6");
}

TEST_F(CardElementTest, DestroyedElementStopsListening) {
    const int before = models->Cards.OnCardChanged.Count();
    element->Set(Card{1, 0});
    element->GetSceneObject().Destroy();
    // The destruction is given a frame to take effect; element dangles afterwards and must not be
    // used.
    Frames(1);
    EXPECT_EQ(models->Cards.OnCardChanged.Count(), before);
    models->Cards.AddAmount(1, 1);  // nothing left to write to
}

TEST_F(CardElementTest, TapRaisesIdAndTheCardFollowed) {
    element->Id = 5;
    element->Set(Card{5, 3});
    int id = 0;
    Card card;
    element->OnCardClicked.Add(*element, [&](int p_id, Card p_card) {
        id = p_id;
        card = p_card;
    });
    Tap(element->Button->GetSceneObject());
    EXPECT_EQ(id, 5);
    EXPECT_EQ(card.Id, 5);
    // The 3 comes from the Card passed to Set, as nothing was added to the model for card 5.
    EXPECT_EQ(card.Amount, 3);
}

TEST_F(CardElementTest, ShakeStartsFromRestAndEndsThere) {
    auto* rect = element->GetComponent<platform::RectTransform>();
    rect->anchoredPosition = {100.0f, 50.0f};
    // Init takes the current position, 100, as rest, so Shake must start from there and not from
    // 130.
    element->Init();
    rect->anchoredPosition = {130.0f, 50.0f};  // left mid-shake
    element->Shake();
    EXPECT_EQ(rect->anchoredPosition, glm::vec2(100.0f, 50.0f));
    float widest = 0.0f;
    // Twenty frames of 1/60 s are about 0.33 s, still inside the shake.
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        widest = std::max(widest, std::abs(rect->anchoredPosition.x - 100.0f));
        EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 50.0f);
    }
    EXPECT_GT(widest, 5.0f);
    EXPECT_LE(widest, 20.0f + 1e-3f);
    // Forty frames in all, about 0.67 s.
    Frames(20);  // past 0.5 s
    EXPECT_EQ(rect->anchoredPosition, glm::vec2(100.0f, 50.0f));
    EXPECT_FALSE(engine.Service<platform::TweenService>().IsTweening(*rect));
}

}  // namespace
}  // namespace game
