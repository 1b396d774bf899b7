#pragma once
// Reading and setting one named property over a material or a list of them. A missing list or
// material, and any material that lacks the property, are passed over.
#include <memory>
#include <span>
#include <string_view>

#include <glm/glm.hpp>

#include "common/Material.h"

namespace game {

class MaterialUtils {
public:
    using Materials = std::span<const std::shared_ptr<Material>>;

    // The material's float property, or p_defaultValue.
    static float GetMaterialValue(const Material* p_material, std::string_view p_property,
                                  float p_defaultValue);

    static void SetMaterialValue(Materials p_materials, std::string_view p_property,
                                 const platform::Color& p_color);
    static void SetMaterialValue(Material* p_material, std::string_view p_property, float p_value);
    static void SetMaterialValue(Materials p_materials, std::string_view p_property, float p_value);
    static void SetMaterialValue(Materials p_materials, std::string_view p_property,
                                 const std::shared_ptr<const platform::Sprite>& p_texture);
    // Sets (x, y, z, 0).
    static void SetMaterialValue(Materials p_materials, std::string_view p_property,
                                 const glm::vec3& p_position);
};

}  // namespace game
