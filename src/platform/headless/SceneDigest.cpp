#include "platform/headless/SceneDigest.h"

#include <cstdio>
#include <sstream>

#include "platform/ClassRegistry.h"
#include "platform/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"

namespace platform {
namespace {

// Enough digits to tell any two floats apart.
std::string Number(float p_value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(p_value));
    return text;
}

template <int N>
std::string Vector(const glm::vec<N, float>& p_value) {
    std::string out = "(";
    for (int i = 0; i < N; ++i)
        out += (i ? "," : "") + Number(p_value[i]);
    return out + ")";
}

std::string Quaternion(const glm::quat& p_value) {
    return Vector(glm::vec4(p_value.x, p_value.y, p_value.z, p_value.w));
}

std::string ColorText(const Color& p_color) {
    return Vector(p_color);
}

std::string SpriteName(const std::shared_ptr<const Sprite>& p_sprite) {
    return p_sprite ? "'" + p_sprite->name + "'" : "none";
}

void DescribeComponent(const Component& p_component, std::ostream& p_out) {
    p_out << " [" << DemangledName(typeid(p_component)) << (p_component.IsEnabled() ? "" : " off");
    if (const auto* rect = dynamic_cast<const RectTransform*>(&p_component)) {
        p_out << " anchors " << Vector(rect->anchorMin) << Vector(rect->anchorMax) << " pivot "
              << Vector(rect->pivot) << " at " << Vector(rect->anchoredPosition) << " size "
              << Vector(rect->sizeDelta);
    }
    if (const auto* graphic = dynamic_cast<const Graphic*>(&p_component)) {
        p_out << " colour " << ColorText(graphic->color)
              << (graphic->raycastTarget ? " target" : "");
    }
    if (const auto* label = dynamic_cast<const Label*>(&p_component))
        p_out << " text '" << label->text << "' " << Number(label->fontSize);
    if (const auto* image = dynamic_cast<const UiImage*>(&p_component))
        p_out << " sprite " << SpriteName(image->sprite);
    if (const auto* group = dynamic_cast<const CanvasGroup*>(&p_component)) {
        p_out << " alpha " << Number(group->alpha) << (group->interactable ? " interactable" : "")
              << (group->blocksRaycasts ? " blocks" : "");
    }
    if (const auto* button = dynamic_cast<const Button*>(&p_component))
        p_out << (button->interactable ? " interactable" : " not interactable");
    if (const auto* mesh = dynamic_cast<const MeshRenderer*>(&p_component)) {
        p_out << " primitive " << static_cast<int>(mesh->primitive) << " colour "
              << ColorText(mesh->color);
    }
    if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(&p_component)) {
        p_out << " sprite " << SpriteName(sprite->sprite) << " colour " << ColorText(sprite->color)
              << " size " << Vector(sprite->size) << " order " << sprite->sortingOrder;
    }
    if (const auto* camera = dynamic_cast<const Camera*>(&p_component)) {
        p_out << " fov " << Number(camera->fieldOfView) << " clip " << Number(camera->nearClipPlane)
              << "-" << Number(camera->farClipPlane);
    }
    p_out << "]";
}

void DescribeObject(const SceneObject& p_object, int p_depth, std::ostream& p_out) {
    const Transform& transform = p_object.GetTransform();
    p_out << p_depth << " '" << p_object.GetName() << "'" << (p_object.IsActiveSelf() ? "" : " off")
          << (p_object.tag.empty() ? "" : " #" + p_object.tag) << " "
          << Vector(transform.localPosition) << Quaternion(transform.localRotation)
          << Vector(transform.localScale);
    for (const auto& component : p_object.Components())
        DescribeComponent(*component, p_out);
    p_out << "\n";
    for (const auto& child : p_object.Children())
        DescribeObject(*child, p_depth + 1, p_out);
}

}  // namespace

std::string SceneDigest(Engine& p_engine) {
    std::ostringstream out;
    const Time& time = p_engine.GetTime();
    const Input& input = p_engine.GetInput();
    out << "frame " << time.frameCount << " time " << Number(time.time) << " pointer "
        << Vector(input.mousePosition) << (input.GetMouseButton(0) ? " held" : "") << "\n";
    for (const Scene* scene : p_engine.GetScenes().AllScenes()) {
        out << "scene '" << scene->GetName() << "'\n";
        for (const auto& root : scene->Roots())
            DescribeObject(*root, 0, out);
    }
    return out.str();
}

}  // namespace platform
