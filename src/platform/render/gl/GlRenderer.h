#pragma once
// Draws a frame with OpenGL: the lit meshes of the main camera's view, then the alpha-blended
// sprites back to front, then the user interface's draw list on top. Needs a current GL
// context for its whole life; the SDL backend owns it.
#include <map>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderables.h"
#include "platform/render/Sprite.h"
#include "platform/render/gl/GlApi.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/GlTextCache.h"
#include "platform/ui/UiDrawList.h"

namespace platform {
class Engine;
class SpriteRenderer;
class Camera;
}  // namespace platform

namespace platform::gl {

class GlRenderer {
public:
    explicit GlRenderer(Engine& p_engine);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // False when the shaders did not build; Draw then only clears.
    bool IsReady() const { return _ready; }

    // The interface to ask for the frame's UI draw list. Without one the renderer asks the
    // engine's UiCanvasService, if it exists.
    void SetUiSource(UiDrawSource* p_source) { _uiSource = p_source; }

    // Draws the engine's scenes into the current framebuffer of p_width x p_height pixels.
    void Draw(int p_width, int p_height);

    // Textures cached for sprites and texts (for tests of the caches).
    size_t SpriteTextureCount() const { return _spriteTextures.size(); }
    size_t TextTextureCount() const { return _texts.Size(); }

private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
    };
    struct SpriteTexture {
        GLuint texture = 0;
        std::weak_ptr<const Sprite> sprite;  // detects a new sprite at a reused address
        bool seen = false;
    };
    struct Translucent {
        float distance = 0.0f;
        int order = 0;
        const MeshRenderer* mesh = nullptr;
        const SpriteRenderer* sprite = nullptr;
    };

    void CreateMeshes();
    GLuint TextureFor(const std::shared_ptr<const Sprite>& p_sprite);
    void DrawWorld(const Camera& p_camera);
    void DrawMesh(const MeshRenderer& p_mesh);
    void DrawSprite(const SpriteRenderer& p_sprite, const glm::mat4& p_viewProjection);
    void DrawUi(int p_width, int p_height);
    void DrawText(const UiDrawCommand& p_command, const glm::mat4& p_ortho);
    void DrawTexturedQuad(const GpuMesh& p_quad, GLuint p_texture, const glm::mat4& p_mvp,
                          const glm::vec4& p_color);
    void SweepSpriteTextures();

    Engine& _engine;
    bool _ready = false;
    UiDrawSource* _uiSource = nullptr;
    GlProgram _lit;
    GlProgram _textured;
    GpuMesh _meshes[5];
    GpuMesh _spriteQuad;  // x-z plane, for sprite renderers
    GpuMesh _uiQuad;      // 0..1 in x-y, for the interface
    GLuint _whiteTexture = 0;
    std::map<const Sprite*, SpriteTexture> _spriteTextures;
    GlTextCache _texts;
    UiDrawList _uiList;
    std::vector<Translucent> _translucent;
    Renderables _scene;  // refilled every frame, its buffers kept
    glm::vec3 _lightDirection{0.0f, -1.0f, 0.0f};
    glm::vec3 _lightColor{1.0f};
    glm::vec3 _ambient{0.4f};
    int _frame = 0;
};

}  // namespace platform::gl
