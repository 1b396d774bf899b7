/*
 * Turns the live state of an engine into text by walking scenes, their root objects and then
 * children, depth first. Frame writes the header line and starts the walk; Object writes one line
 * for an object and recurses, and Component adds a bracketed part to that line. All of them append
 * to the same string, so the order of the calls is the order of the text, and any change to it
 * alters every digest that is compared.
 */
#include "platform/headless/SceneDigest.h"

#include <cstdio>
#include <typeindex>
#include <unordered_map>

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

// Writes one digest. Tests take one a frame of scenes with hundreds of objects, so it appends
// to one string and names each class once.
class Digester {
public:
    // Moves the text out, so it is called once, after the last append.
    std::string Take() { return std::move(_out); }

    // Of the pointer only the position and whether button 0 is held are written; other buttons do
    // not show up in the text.
    void Frame(Engine& p_engine) {
        const Time& time = p_engine.GetTime();
        const Input& input = p_engine.GetInput();
        _out += "frame " + std::to_string(time.frameCount) + " time ";
        Number(time.time);
        _out += " pointer ";
        Vector(input.mousePosition);
        _out += input.GetMouseButton(0) ? " held\n" : "\n";
        for (const Scene* scene : p_engine.GetScenes().AllScenes()) {
            _out += "scene '" + scene->GetName() + "'\n";
            for (const auto& root : scene->Roots())
                Object(*root, 0);
        }
    }

private:
    // Enough digits to tell any two floats apart.
    void Number(float p_value) {
        char text[32];
        // Nine significant digits bring a float back exactly: 0.1f is written as 0.100000001. The
        // longest result, with sign and exponent, stays well within 32 characters. Zero and
        // negative zero come out differently, as 0 and -0.
        const int length = std::snprintf(text, sizeof text, "%.9g", static_cast<double>(p_value));
        _out.append(text, static_cast<size_t>(length));
    }
    template <int N>
    void Vector(const glm::vec<N, float>& p_value) {
        _out += '(';
        for (int i = 0; i < N; ++i) {
            if (i)
                _out += ',';
            Number(p_value[i]);
        }
        _out += ')';
    }
    // A name is quoted and a missing sprite is a bare none, so a sprite that is itself called none
    // still reads differently.
    void SpriteName(const std::shared_ptr<const Sprite>& p_sprite) {
        _out += p_sprite ? "'" + p_sprite->name + "'" : std::string("none");
    }
    // Looks the name up by the object's dynamic type and demangles it only the first time that
    // type is met. The map lives as long as the Digester, which is one digest. References into an
    // unordered_map stay valid when it grows, so returning one is fine.
    const std::string& ClassName(const Component& p_component) {
        auto [it, added] = _names.try_emplace(typeid(p_component));
        if (added)
            it->second = DemangledName(typeid(p_component));
        return it->second;
    }

    // Inactive objects are marked off but still written in full, children included. The depth
    // leads the line because the text has no indentation or closing mark: a child of a root starts
    // with 1, its own child with 2.
    void Object(const SceneObject& p_object, int p_depth) {
        const Transform& transform = p_object.GetTransform();
        _out += std::to_string(p_depth) + " '" + p_object.GetName() + "'";
        if (!p_object.IsActiveSelf())
            _out += " off";
        if (!p_object.tag.empty())
            _out += " #" + p_object.tag;
        _out += ' ';
        Vector(transform.localPosition);
        const glm::quat& r = transform.localRotation;
        // The parts are named one by one to fix the order x, y, z, w; glm's own storage and
        // constructor order for quaternions depends on version and build settings.
        Vector(glm::vec4(r.x, r.y, r.z, r.w));
        Vector(transform.localScale);
        for (const auto& component : p_object.Components())
            Component(*component);
        _out += '\n';
        for (const auto& child : p_object.Children())
            Object(*child, p_depth + 1);
    }

    // The first matching kind in the chain decides what is written, so a class that fits two
    // branches is described by the earlier one. A component that fits none still leaves its class
    // name and enabled flag. A new kind goes in as another branch, ahead of any branch for a base
    // class it derives from.
    void Component(const platform::Component& p_component) {
        _out += " [" + ClassName(p_component);
        if (!p_component.IsEnabled())
            _out += " off";
        if (const auto* rect = dynamic_cast<const RectTransform*>(&p_component)) {
            _out += " anchors ";
            Vector(rect->anchorMin);
            Vector(rect->anchorMax);
            _out += " pivot ";
            Vector(rect->pivot);
            _out += " at ";
            Vector(rect->anchoredPosition);
            _out += " size ";
            Vector(rect->sizeDelta);
        } else if (const auto* graphic = dynamic_cast<const Graphic*>(&p_component)) {
            // Colour and raycast flag are written for every Graphic; labels and images then add
            // their own part, and other graphics stop here.
            _out += " colour ";
            Vector(graphic->color);
            if (graphic->raycastTarget)
                _out += " target";
            if (const auto* label = dynamic_cast<const Label*>(graphic)) {
                _out += " text '" + label->text + "' ";
                Number(label->fontSize);
            } else if (const auto* image = dynamic_cast<const UiImage*>(graphic)) {
                _out += " sprite ";
                SpriteName(image->sprite);
            }
        } else if (const auto* group = dynamic_cast<const CanvasGroup*>(&p_component)) {
            _out += " alpha ";
            Number(group->alpha);
            _out += group->interactable ? " interactable" : "";
            _out += group->blocksRaycasts ? " blocks" : "";
        } else if (const auto* button = dynamic_cast<const Button*>(&p_component)) {
            _out += button->interactable ? " interactable" : " not interactable";
        } else if (const auto* mesh = dynamic_cast<const MeshRenderer*>(&p_component)) {
            // The primitive is written as its enum number, so reordering that enum changes the
            // text.
            _out += " primitive " + std::to_string(static_cast<int>(mesh->primitive)) + " colour ";
            Vector(mesh->color);
        } else if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(&p_component)) {
            _out += " sprite ";
            SpriteName(sprite->sprite);
            _out += " colour ";
            Vector(sprite->color);
            _out += " size ";
            Vector(sprite->size);
            _out += " order " + std::to_string(sprite->sortingOrder);
        } else if (const auto* camera = dynamic_cast<const Camera*>(&p_component)) {
            _out += " fov ";
            Number(camera->fieldOfView);
            _out += " clip ";
            Number(camera->nearClipPlane);
            _out += '-';
            Number(camera->farClipPlane);
        }
        _out += ']';
    }

    std::string _out;
    std::unordered_map<std::type_index, std::string> _names;
};

}  // namespace

// Reads the state as it is at the moment of the call, so two runs must be sampled at the same
// point of the frame to be comparable.
std::string SceneDigest(Engine& p_engine) {
    Digester digester;
    digester.Frame(p_engine);
    return digester.Take();
}

}  // namespace platform
