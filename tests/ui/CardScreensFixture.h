#pragma once
// A headless engine with the extensions the card screens read (definitions from the shipped
// sheets, the player files in a fresh folder, the models and the delayed calls), a canvas to lay
// them out on, and taps through the engine's input.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/AppController.h"
#include "app/DelayedCall.h"
#include "content/GameClasses.h"
#include "definitions/DefinitionsExtension.h"
#include "persistence/LocalStoreExtension.h"
#include "platform/ClassRegistry.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "progression/ModelsExtension.h"
#include "support/TempFolder.h"

namespace game::testing {

class CardScreensFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    CardScreensFixture() {
        content::RegisterGameClasses(engine.Service<platform::ClassRegistry>());
        engine.GetInput().screenWidth = 1920;
        engine.GetInput().screenHeight = 1080;
        auto root = engine.NewObject("App");
        root->AddComponent<AppController>();
        root->CreateChild("DelayedCall").AddComponent<DelayedCall>();
        definitions = &root->CreateChild("Definitions").AddComponent<DefinitionsExtension>();
        store = &root->CreateChild("LocalStore").AddComponent<LocalStoreExtension>();
        models = &root->CreateChild("Models").AddComponent<ModelsExtension>();
        engine.GetScenes().ActiveScene().AddRoot(std::move(root));
        {
            platform::LogCapture quiet;  // start-up's own chatter
            Frames(10);
        }
        canvas = &platform::UiFactory::CreateCanvas(engine).GetSceneObject();
    }

    void Frames(int p_count) { engine.RunFrames(p_count, kFrame); }
    void Tap(const platform::SceneObject& p_object) {
        const glm::vec2 at =
            p_object.GetComponent<platform::RectTransform>()->GetScreenRect().Center();
        engine.GetInput().PointerMove(at);
        engine.GetInput().PointerDown(0);
        Frames(1);
        engine.GetInput().PointerUp(0);
        Frames(1);
    }
    // The player file p_name as written, or empty.
    std::string PlayerFile(const std::string& p_name) const {
        store->Flush();
        std::ifstream in(data.Path() / p_name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void SetCards(int p_id, int p_amount) {
        models->Cards.AddAmount(p_id, p_amount - models->Cards.GetAmount(p_id));
    }

    testing_support::TempFolder data;
    platform::Engine engine{platform::EngineOptions{ZD_SOURCE_ASSETS, data.Path(), 1, true}};
    DefinitionsExtension* definitions = nullptr;
    LocalStoreExtension* store = nullptr;
    ModelsExtension* models = nullptr;
    platform::SceneObject* canvas = nullptr;
};

}  // namespace game::testing
