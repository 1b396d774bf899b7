// The blocker menu makes its cards afresh on every open, while the pictures of the cards it
// drops may still be loading: a picture that arrives for a card that is gone is dropped.
#include <gtest/gtest.h>

#include "level/PlayedLevel.h"
#include "platform/ui/UiImage.h"
#include "ui/BlockerCard.h"
#include "ui/BlockerMenu.h"
#include "ui/CachedPicture.h"

namespace game {
namespace {

TEST(BlockerMenuPicturesTest, PicturesArrivingForDroppedCardsAreDropped) {
    playtest::PlayedLevel game;
    BlockerMenu& menu = *game.Scene().BlockerMenu;
    ASSERT_EQ(game.engine->Service<PictureCache>().sprites.count("Blocker1"), 0u)
        << "the cards' pictures are not loaded yet";
    platform::LogCapture log;
    game.Scene().OpenBlockerMenu([](int) {});
    const std::vector<BlockerCard*> first = menu.Cards();
    ASSERT_FALSE(first.empty());
    std::vector<platform::Handle<platform::UiImage>> dropped;
    for (BlockerCard* card : first)
        dropped.emplace_back(card->Image.Get());
    // Opened again before the loads come back: the first cards go at the end of the frame.
    game.Scene().OpenBlockerMenu([](int) {});
    game.Frames(3);
    for (const auto& image : dropped)
        EXPECT_EQ(image.Get(), nullptr);
    const std::vector<BlockerCard*> cards = menu.Cards();
    ASSERT_EQ(cards.size(), first.size());
    for (BlockerCard* card : cards) {
        EXPECT_NE(card->Image->sprite, nullptr) << card->DefId();
        EXPECT_TRUE(card->Image->IsEnabled());
    }
    EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().message;
}

}  // namespace
}  // namespace game
