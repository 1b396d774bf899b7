/*
 * Instantiates templates, destroys children, copies placements and replaces a button's click
 * action. InstantiateTemplate in the header first calls InstantiateObject, then looks for its
 * component and hands the instance to Reject when there is none. These two need no type parameter,
 * so only the component lookup depends on the type.
 */
#include "common/SceneObjectUtils.h"

#include <string>
#include <vector>

#include "platform/ClassRegistry.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Transform.h"
#include "platform/ui/Button.h"

namespace game {

platform::SceneObject* SceneObjectUtils::InstantiateObject(platform::SceneObject& p_parent,
                                                           std::string_view p_template) {
    platform::SceneObject* instance =
        p_parent.GetEngine().GetResources().Instantiate(p_template, &p_parent);
    if (!instance) {
        platform::Log::Error("InstantiateTemplate: no template at " + std::string(p_template));
        return nullptr;
    }
    // Replaces whatever scale the instance came with.
    instance->GetTransform().localScale = glm::vec3(1.0f);
    return instance;
}

void SceneObjectUtils::Reject(platform::SceneObject& p_instance, std::string_view p_template,
                              const std::type_info& p_type) {
    platform::Log::Error("InstantiateTemplate: the template " + std::string(p_template) +
                         " has no " + platform::DemangledName(p_type));
    p_instance.Destroy();
}

void SceneObjectUtils::DestroyChildren(platform::SceneObject& p_parent) {
    // The handles are gathered first so that destroying does not disturb the child list while it
    // is being walked. A child that is already gone when its turn comes gives null and is skipped.
    std::vector<platform::Handle<platform::SceneObject>> children;
    for (const auto& child : p_parent.Children())
        children.emplace_back(child.get());
    for (const auto& child : children) {
        if (platform::SceneObject* object = child.Get())
            object->Destroy();
    }
}

void SceneObjectUtils::CopyPositionAndRotation(platform::Transform& p_target,
                                               const platform::Transform& p_source) {
    // Scale and parent stay as they are.
    p_target.SetPosition(p_source.GetPosition());
    p_target.SetRotation(p_source.GetRotation());
}

void SceneObjectUtils::SetOnClickListener(platform::Button& p_button,
                                          const platform::Object& p_owner,
                                          std::function<void()> p_action) {
    // Without this, repeated calls would pile up handlers and one click would run them all.
    p_button.RemoveAllClickListeners();
    p_button.OnClick.Add(p_owner, std::move(p_action));
}

void SceneObjectUtils::RemoveOnClickListener(platform::Button& p_button) {
    // Clears every click listener, not just one added through SetOnClickListener.
    p_button.RemoveAllClickListeners();
}

}  // namespace game
