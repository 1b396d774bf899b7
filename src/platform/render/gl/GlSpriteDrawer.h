#pragma once
// Draws sprite renderers, tinted textured quads in their object's x-z plane, in one of two
// ways: a draw call per sprite with its matrix and colour as uniforms, or instanced, one call
// for a run of sprites with one texture. Both do the same arithmetic, so they draw the same
// pixels. Blending and depth state are the caller's. Needs a current GL context for its life.
#include <glm/glm.hpp>

#include "platform/render/gl/GlApi.h"
#include "platform/render/gl/GlInstanceBuffer.h"
#include "platform/render/gl/GlMesh.h"
#include "platform/render/gl/GlProgram.h"

namespace platform {
class SpriteRenderer;
}

namespace platform::gl {

class GlSpriteDrawer {
public:
    explicit GlSpriteDrawer(const GlInstanceBuffer& p_instances);
    ~GlSpriteDrawer();
    GlSpriteDrawer(const GlSpriteDrawer&) = delete;
    GlSpriteDrawer& operator=(const GlSpriteDrawer&) = delete;

    // False when a shader did not build (logged).
    bool IsReady() const { return _ready; }

    // The sprite's world matrix scaled to its size, and its colour.
    static GlInstance MakeInstance(const SpriteRenderer& p_sprite);

    void SetFrame(const glm::mat4& p_viewProjection);

    // One sprite, one draw call. UsePerSprite first (and again after other programs ran).
    void UsePerSprite() const { _perSprite.Use(); }
    void DrawSprite(const GlInstance& p_sprite, GLuint p_texture);

    // Instances [p_first, p_first + p_count) of the uploaded buffer, all with p_texture, in one
    // call. UseInstanced first.
    void UseInstanced() const { _instanced.Use(); }
    void DrawInstances(GLuint p_texture, int p_first, int p_count);

private:
    const GlInstanceBuffer& _instances;
    bool _ready = false;
    GlProgram _perSprite;
    GlProgram _instanced;
    GLint _perSpriteViewProjection = -1, _perSpriteModel = -1, _perSpriteColor = -1;
    GLint _instancedViewProjection = -1;
    GlMesh _quad;  // x-z plane, the picture's top row toward +z
    GLuint _instancedVao = 0;
};

}  // namespace platform::gl
