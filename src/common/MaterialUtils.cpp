/*
 * Reads or writes one named property on a single material or on each entry of a list. Null entries
 * are skipped here, while matching the name and kind on a write is left to Material's setters, so
 * a mismatched write is dropped without a message. The list is a span of shared pointers, so the
 * materials themselves change, for everyone who shares them.
 */
#include "common/MaterialUtils.h"

namespace game {

float MaterialUtils::GetMaterialValue(const Material* p_material, std::string_view p_property,
                                      float p_defaultValue) {
    // A colour or vector of this name counts as missing too, so the caller gets the default.
    if (!p_material || !p_material->HasProperty(p_property, Material::PropertyType::Float))
        return p_defaultValue;
    return p_material->GetFloat(p_property);
}

void MaterialUtils::SetMaterialValue(Materials p_materials, std::string_view p_property,
                                     const platform::Color& p_color) {
    for (const auto& material : p_materials) {
        if (material)
            material->SetColor(p_property, p_color);
    }
}

void MaterialUtils::SetMaterialValue(Material* p_material, std::string_view p_property,
                                     float p_value) {
    if (p_material)
        p_material->SetFloat(p_property, p_value);
}

void MaterialUtils::SetMaterialValue(Materials p_materials, std::string_view p_property,
                                     float p_value) {
    // The single-material overload does the null check.
    for (const auto& material : p_materials)
        SetMaterialValue(material.get(), p_property, p_value);
}

void MaterialUtils::SetMaterialValue(Materials p_materials, std::string_view p_property,
                                     const std::shared_ptr<const platform::Sprite>& p_texture) {
    for (const auto& material : p_materials) {
        if (material)
            material->SetTexture(p_property, p_texture);
    }
}

void MaterialUtils::SetMaterialValue(Materials p_materials, std::string_view p_property,
                                     const glm::vec3& p_position) {
    for (const auto& material : p_materials) {
        // Material keeps vectors with four components, so (1, 2, 3) is stored as (1, 2, 3, 0).
        if (material)
            material->SetVector(p_property, glm::vec4(p_position, 0.0f));
    }
}

}  // namespace game
