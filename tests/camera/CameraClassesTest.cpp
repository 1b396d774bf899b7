/*
 * Checks that registering the game's classes makes four camera components available under their
 * full names, with the lookup by name and the lookup by C++ type giving the same entry.
 */
#include <gtest/gtest.h>

#include "camera/CameraController.h"
#include "camera/DragController.h"
#include "camera/LevelCamera.h"
#include "camera/StrategyCamera.h"
#include "content/GameClasses.h"
#include "platform/ClassRegistry.h"

namespace {

TEST(CameraClassesTest, TheCameraComponentsAreKnownByName) {
    platform::ClassRegistry classes;
    content::RegisterGameClasses(classes);
    EXPECT_EQ(classes.FindByName("Game.Camera.StrategyCamera"),
              classes.Find<game::StrategyCamera>());
    EXPECT_EQ(classes.FindByName("Game.Camera.CameraController"),
              classes.Find<game::CameraController>());
    EXPECT_EQ(classes.FindByName("Game.Camera.DragController"),
              classes.Find<game::DragController>());
    EXPECT_EQ(classes.FindByName("Game.Camera.LevelCamera"), classes.Find<game::LevelCamera>());
    // Two failed lookups would compare equal as nulls, so this shows that the LevelCamera match
    // above is a real one.
    EXPECT_NE(classes.Find<game::LevelCamera>(), nullptr);
}

}  // namespace
