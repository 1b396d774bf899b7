/*
 * Exercises sprite loading through an engine's service, both with the direct Load and with
 * LoadAsync, whose callback is delivered while frames run. The async tests pass a recorder that
 * notes when, on which thread and with what result it was called, then step the engine and inspect
 * the record. Other tests check pixel layout, failure results, cancellation through an owner
 * object and the presence of the named pictures.
 */
#include "platform/render/SpriteLoader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace platform {
namespace {

// The defaults stand for a callback that has not run; -1 is no valid frame count.
struct Outcome {
    bool done = false;
    int frame = -1;
    std::thread::id thread;
    std::shared_ptr<const Sprite> sprite;
};

// The callback holds references to both arguments, so the engine and the outcome must stay alive
// until it has run or been dropped.
SpriteLoader::Callback Record(Engine& p_engine, Outcome& p_out) {
    return [&p_engine, &p_out](std::shared_ptr<const Sprite> p_sprite) {
        p_out.done = true;
        p_out.frame = p_engine.GetTime().frameCount;
        p_out.thread = std::this_thread::get_id();
        p_out.sprite = std::move(p_sprite);
    };
}

TEST(SpriteLoaderTest, HeadlessLoadCompletesOnTheNextFrameWithTheRightSize) {
    Engine engine(EngineOptions{ZD_SOURCE_ASSETS, {}, 1, true});
    // Starting after two frames makes the expected count specific: requests made now must complete
    // in frame 3.
    engine.RunFrames(2);
    Outcome card, tower;
    engine.Service<SpriteLoader>().LoadAsync("Images/Card3", Record(engine, card));
    engine.Service<SpriteLoader>().LoadAsync("Images/Tower1", Record(engine, tower));
    EXPECT_FALSE(card.done);  // never inside the call
    engine.RunFrames(1);
    // Stops here if the callback never ran, since the checks below read what it stored.
    ASSERT_TRUE(card.done);
    EXPECT_EQ(card.frame, 3);
    EXPECT_EQ(card.thread, std::this_thread::get_id());
    ASSERT_NE(card.sprite, nullptr);
    EXPECT_EQ(card.sprite->name, "Images/Card3");
    EXPECT_EQ(card.sprite->width, 192);
    EXPECT_EQ(card.sprite->height, 256);
    EXPECT_EQ(card.sprite->pixels.size(), 192u * 256u * 4u);
    ASSERT_NE(tower.sprite, nullptr);
    EXPECT_EQ(tower.sprite->width, 128);
    EXPECT_EQ(tower.sprite->height, 128);
}

TEST(SpriteLoaderTest, ThreadedLoadCompletesOnTheMainThreadInALaterFrame) {
    Engine engine(EngineOptions{ZD_SOURCE_ASSETS, {}, 1, true});
    auto& loader = engine.Service<SpriteLoader>();
    loader.SetThreaded(true);
    Outcome out;
    loader.LoadAsync("Images/LevelIcon7", Record(engine, out));
    // The worker's pace is not ours to fix; only where and when the callback runs is.
    for (int i = 0; i < 500 && !out.done; ++i) {
        EXPECT_FALSE(out.done);
        // Gives the worker time between frames. The loop ends as soon as the callback has run, or
        // after 500 rounds, about five seconds of sleeping.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        engine.RunFrames(1);
    }
    ASSERT_TRUE(out.done);
    // The request was made before any frame had run, so a count of at least 1 rules out completion
    // inside LoadAsync.
    EXPECT_GE(out.frame, 1);
    EXPECT_EQ(out.thread, std::this_thread::get_id());
    ASSERT_NE(out.sprite, nullptr);
    EXPECT_EQ(out.sprite->width, 128);
}

TEST(SpriteLoaderTest, PixelsAreRgbaTopRowFirst) {
    Engine engine(EngineOptions{ZD_SOURCE_ASSETS, {}, 1, true});
    auto white = engine.Service<SpriteLoader>().Load("Images/White");
    ASSERT_NE(white, nullptr);
    for (std::uint8_t v : white->pixels)
        EXPECT_EQ(v, 255);
    // The button's corners are transparent, its middle opaque green.
    auto button = engine.Service<SpriteLoader>().Load("Images/ButtonGreen");
    ASSERT_NE(button, nullptr);
    // Byte 3 is the alpha of the first pixel, the top-left corner.
    EXPECT_EQ(button->pixels[3], 0);
    // Byte offset of the middle pixel: full rows above it times the width, plus the column, times
    // four channels. A 4 by 2 picture would give (1 * 4 + 2) * 4 = 24.
    const std::size_t mid =
        (static_cast<std::size_t>(button->height / 2) * button->width + button->width / 2) * 4;
    EXPECT_EQ(button->pixels[mid + 3], 255);
    EXPECT_GT(button->pixels[mid + 1], button->pixels[mid + 0]);
    EXPECT_GT(button->pixels[mid + 1], button->pixels[mid + 2]);
}

TEST(SpriteLoaderTest, MissingOrBrokenPictureGivesNullAndALogLine) {
    // The process id keeps test processes running at the same time out of each other's folder.
    const auto root =
        std::filesystem::temp_directory_path() / ("zd_sprites_" + std::to_string(getpid()));
    std::filesystem::create_directories(root / "Images");
    {
        // The inner scope closes the stream, so the bytes are on disk before the loader reads
        // them.
        std::ofstream out(root / "Images" / "Broken.png", std::ios::binary);
        out << "not a picture at all";
    }
    LogCapture log;
    {
        Engine engine(EngineOptions{root, {}, 1, true});
        Outcome missing, broken;
        // A failed load still calls back, with null, so a caller waiting on it is not left
        // hanging.
        engine.Service<SpriteLoader>().LoadAsync("Images/Nothing", Record(engine, missing));
        engine.Service<SpriteLoader>().LoadAsync("Images/Broken", Record(engine, broken));
        engine.RunFrames(1);
        EXPECT_TRUE(missing.done);
        EXPECT_EQ(missing.sprite, nullptr);
        EXPECT_TRUE(broken.done);
        EXPECT_EQ(broken.sprite, nullptr);
        // A name that climbs out of the assets folder also gives null.
        EXPECT_EQ(engine.Service<SpriteLoader>().Load("Images/../../etc/passwd"), nullptr);
    }
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Sprite not found: Images/Nothing"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Sprite could not be decoded: Images/Broken"));
    // Runs after the engine's scope has ended, so nothing is still using the folder.
    std::filesystem::remove_all(root);
}

TEST(SpriteLoaderTest, CallbackIsSkippedWhenItsOwnerIsGone) {
    Engine engine(EngineOptions{ZD_SOURCE_ASSETS, {}, 1, true});
    SceneObject& icon = engine.CreateObject("Icon");
    bool called = false;
    engine.Service<SpriteLoader>().LoadAsync("Images/Lock", icon, [&](auto) { called = true; });
    // The owner goes before the next frame, when the callback would be due. Two frames then give
    // it every chance to fire wrongly.
    engine.DestroyImmediate(icon);
    engine.RunFrames(2);
    EXPECT_FALSE(called);
}

TEST(SpriteLoaderTest, EveryNamedPictureIsShipped) {
    Engine engine(EngineOptions{ZD_SOURCE_ASSETS, {}, 1, true});
    std::vector<std::string> ids = {
        "Lock",        "Coin",          "Supply",     "Gas",        "Heart", "Clock",
        "ButtonGreen", "ButtonRed",     "ButtonBlue", "ButtonGrey", "Panel", "PanelDark",
        "Logo",        "Background",    "Star",       "Close",      "Pause", "Play",
        "Settings",    "CellHighlight", "Shield",     "White"};
    // Numbering starts at 1: "Tower" with 4 adds Tower1 to Tower4. With the 22 plain names, the
    // list comes to 57 pictures.
    auto numbered = [&](const char* p_stem, int p_count) {
        for (int i = 1; i <= p_count; ++i)
            ids.push_back(p_stem + std::to_string(i));
    };
    numbered("Tower", 4);
    numbered("Blocker", 3);
    numbered("Card", 7);
    numbered("LevelIcon", 11);
    numbered("Character", 3);
    numbered("Chest", 4);
    numbered("CoinsPack", 3);
    for (const auto& id : ids) {
        auto sprite = engine.Service<SpriteLoader>().Load("Images/" + id);
        // Stops at the first missing picture and prints its name.
        ASSERT_NE(sprite, nullptr) << id;
        EXPECT_GT(sprite->width, 0) << id;
    }
}

}  // namespace
}  // namespace platform
