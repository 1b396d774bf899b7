#pragma once
// Small operations on scene objects: instantiating a template under a parent, destroying
// children, copying a placement, and replacing a button's click action.
#include <functional>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "platform/Handle.h"
#include "platform/SceneObject.h"

namespace platform {
class Button;
class Transform;
}  // namespace platform

namespace game {

class SceneObjectUtils {
public:
    // Instantiates the template (a prefab path) under p_parent with local scale (1, 1, 1) and
    // returns its T. Null, with an error, when there is no such template or it has no T (the
    // instance is then destroyed again).
    template <class T>
    static T* InstantiateTemplate(platform::SceneObject& p_parent, std::string_view p_template);

    // Destroys every direct child (at the end of the frame).
    static void DestroyChildren(platform::SceneObject& p_parent);
    static void CopyPositionAndRotation(platform::Transform& p_target,
                                        const platform::Transform& p_source);
    // The button ends with exactly this one click handler, tied to p_owner.
    static void SetOnClickListener(platform::Button& p_button, const platform::Object& p_owner,
                                   std::function<void()> p_action);
    static void RemoveOnClickListener(platform::Button& p_button);

private:
    static platform::SceneObject* InstantiateObject(platform::SceneObject& p_parent,
                                                    std::string_view p_template);
    // Logs that the instance has no such component and destroys it.
    static void Reject(platform::SceneObject& p_instance, std::string_view p_template,
                       const std::type_info& p_type);
};

template <class T>
T* SceneObjectUtils::InstantiateTemplate(platform::SceneObject& p_parent,
                                         std::string_view p_template) {
    static_assert(std::is_base_of_v<platform::Component, T>);
    platform::SceneObject* instance = InstantiateObject(p_parent, p_template);
    if (!instance)
        return nullptr;
    T* component = instance->GetComponent<T>();
    if (!component)
        Reject(*instance, p_template, typeid(T));
    return component;
}

}  // namespace game
