#pragma once
// The frame every dialog of the level scene shares: a dimmed backdrop that catches every press,
// faded as one canvas group, and the content that pops with a nine-sliced panel in its middle.
#include <string>

#include <glm/glm.hpp>

#include "platform/Handle.h"
#include "platform/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"

namespace game {

struct PopupFrame {
    platform::SceneObject* root = nullptr;     // holds the popup component; named as the popup
    platform::CanvasGroup* group = nullptr;    // faded by the transitions
    platform::SceneObject* content = nullptr;  // scaled by the transitions
    platform::SceneObject* panel = nullptr;    // the visible dialog of p_size

    // Builds the frame under p_canvas, inactive and at scale 0, ready for its first open.
    static PopupFrame Build(platform::SceneObject& p_canvas, const std::string& p_name,
                            glm::vec2 p_panelSize);

    // Adds the popup component T to the root, bound to the content and the group.
    template <class T>
    T& Attach() const {
        auto& popup = root->AddComponent<T>();
        popup.ScreenContent = content;
        popup.ScreenAlphaGroup = group;
        return popup;
    }
};

// Clicks of p_button call p_method on p_owner for as long as the owner lives.
template <class C>
void BindClick(platform::Button& p_button, C& p_owner, void (C::*p_method)()) {
    platform::Handle<C> owner(&p_owner);
    p_button.OnClick.Add(p_owner, [owner, p_method] {
        if (C* target = owner.Get())
            (target->*p_method)();
    });
}

}  // namespace game
