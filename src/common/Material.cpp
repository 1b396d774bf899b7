/*
 * Stores named, typed values that have to be declared before use. Getters and setters look a
 * property up through Find, which demands both the name and the declared type. On a mismatch a
 * getter gives zero or a null texture and a setter does nothing, so a misspelt name passes
 * silently.
 */
#include "common/Material.h"

namespace game {

void Material::DeclareProperty(std::string p_name, PropertyType p_type) {
    // Declaring a name again replaces its type and resets its value to zero and its texture to
    // null.
    _properties.insert_or_assign(std::move(p_name), Property{p_type, glm::vec4(0.0f), nullptr});
}

bool Material::HasProperty(std::string_view p_name) const {
    // Matches the name under whatever type it was declared; the overload below also compares the
    // type.
    return _properties.find(p_name) != _properties.end();
}

bool Material::HasProperty(std::string_view p_name, PropertyType p_type) const {
    return Find(p_name, p_type) != nullptr;
}

const Material::Property* Material::Find(std::string_view p_name, PropertyType p_type) const {
    const auto it = _properties.find(p_name);
    // The pointer leads into the map's own entry, so setters change the stored property in place.
    return it != _properties.end() && it->second.type == p_type ? &it->second : nullptr;
}

Material::Property* Material::Find(std::string_view p_name, PropertyType p_type) {
    const auto it = _properties.find(p_name);
    return it != _properties.end() && it->second.type == p_type ? &it->second : nullptr;
}

float Material::GetFloat(std::string_view p_name) const {
    const Property* p = Find(p_name, PropertyType::Float);
    // A float occupies only the x component of the shared four-part value.
    return p ? p->value.x : 0.0f;
}

platform::Color Material::GetColor(std::string_view p_name) const {
    const Property* p = Find(p_name, PropertyType::Color);
    return p ? p->value : platform::Color(0.0f);
}

glm::vec4 Material::GetVector(std::string_view p_name) const {
    // Colors and vectors use the same storage, yet the type keeps them apart: reading a color
    // property as a vector gives zero.
    const Property* p = Find(p_name, PropertyType::Vector);
    return p ? p->value : glm::vec4(0.0f);
}

std::shared_ptr<const platform::Sprite> Material::GetTexture(std::string_view p_name) const {
    const Property* p = Find(p_name, PropertyType::Texture);
    // Null also comes back for a declared texture that has not been set.
    return p ? p->texture : nullptr;
}

void Material::SetFloat(std::string_view p_name, float p_value) {
    if (Property* p = Find(p_name, PropertyType::Float))
        p->value.x = p_value;
}

void Material::SetColor(std::string_view p_name, const platform::Color& p_value) {
    if (Property* p = Find(p_name, PropertyType::Color))
        p->value = p_value;
}

void Material::SetVector(std::string_view p_name, const glm::vec4& p_value) {
    if (Property* p = Find(p_name, PropertyType::Vector))
        p->value = p_value;
}

void Material::SetTexture(std::string_view p_name,
                          std::shared_ptr<const platform::Sprite> p_value) {
    if (Property* p = Find(p_name, PropertyType::Texture))
        p->texture = std::move(p_value);
}

}  // namespace game
