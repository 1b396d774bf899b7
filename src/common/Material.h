#pragma once
// A material: the named properties its shader declares, each a float, a colour, a vector or a
// texture. Setting or reading a property it does not declare, or as another kind, does nothing.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/render/Color.h"
#include "platform/render/Sprite.h"

namespace game {

class Material {
public:
    enum class PropertyType { Float, Color, Vector, Texture };

    // Declares a property (as a shader would) with a zero value.
    void DeclareProperty(std::string p_name, PropertyType p_type);
    bool HasProperty(std::string_view p_name) const;
    bool HasProperty(std::string_view p_name, PropertyType p_type) const;

    float GetFloat(std::string_view p_name) const;
    platform::Color GetColor(std::string_view p_name) const;
    glm::vec4 GetVector(std::string_view p_name) const;
    std::shared_ptr<const platform::Sprite> GetTexture(std::string_view p_name) const;

    void SetFloat(std::string_view p_name, float p_value);
    void SetColor(std::string_view p_name, const platform::Color& p_value);
    void SetVector(std::string_view p_name, const glm::vec4& p_value);
    void SetTexture(std::string_view p_name, std::shared_ptr<const platform::Sprite> p_value);

private:
    struct Property {
        PropertyType type = PropertyType::Float;
        glm::vec4 value{0.0f};  // a float in x; a colour or a vector in all four
        std::shared_ptr<const platform::Sprite> texture;
    };
    const Property* Find(std::string_view p_name, PropertyType p_type) const;
    Property* Find(std::string_view p_name, PropertyType p_type);

    std::map<std::string, Property, std::less<>> _properties;
};

}  // namespace game
