/*
 * Makes messages from a template as children of this object. The child list is the only record of
 * them, so nothing needs updating when a message destroys itself.
 */
#include "ui/IngameMessages.h"

#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "ui/IngameMessage.h"

namespace game {

void IngameMessages::SetText(const std::string& p_text, float p_duration) {
    GetSceneObject().SetActive(true);
    platform::SceneObject* object =
        GetEngine().GetResources().Instantiate(IngameMessageTemplate, &GetSceneObject());
    IngameMessage* message = object ? object->GetComponent<IngameMessage>() : nullptr;
    if (!message) {
        platform::Log::Error("IngameMessages: the template \"" + IngameMessageTemplate +
                             "\" makes no message");
        // An object without the message component would never remove itself, so it goes at once.
        if (object)
            object->Destroy();
        return;
    }
    message->SetText(p_text, p_duration);
}

void IngameMessages::RemoveAll() {
    // Handles are collected first so that the destroying loop does not walk the child list it is
    // changing.
    std::vector<platform::Handle<platform::SceneObject>> children;
    for (const auto& child : GetSceneObject().Children())
        children.emplace_back(child.get());
    for (auto& child : children) {
        if (platform::SceneObject* object = child.Get())
            GetEngine().DestroyImmediate(*object);
    }
}

int IngameMessages::MessageCount() const {
    int count = 0;
    for (const auto& child : GetSceneObject().Children()) {
        // A destroyed message can still be in the child list for a while; it no longer counts.
        if (!child->IsDying() && child->GetComponent<IngameMessage>())
            ++count;
    }
    return count;
}

}  // namespace game
