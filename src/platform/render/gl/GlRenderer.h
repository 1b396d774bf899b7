#pragma once
// Draws a frame with OpenGL: the lit meshes of the main camera's view, then the alpha-blended
// sprites and translucent meshes back to front, then the user interface's draw list on top.
// Opaque meshes are drawn instanced, one call per primitive and winding; translucent meshes
// and sprites in runs that follow each other in back-to-front order and share a primitive or a
// texture. Counts its draw calls per frame and logs a summary when it goes. Needs a current GL
// context for its whole life; the SDL backend owns it.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderStats.h"
#include "platform/render/Renderables.h"
#include "platform/render/Sprite.h"
#include "platform/render/gl/GlApi.h"
#include "platform/render/gl/GlInstanceBuffer.h"
#include "platform/render/gl/GlMesh.h"
#include "platform/render/gl/GlMeshDrawer.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/GlSpriteDrawer.h"
#include "platform/render/gl/GlTextCache.h"
#include "platform/ui/UiDrawList.h"

namespace platform {
class Engine;
class SpriteRenderer;
class Camera;
}  // namespace platform

namespace platform::gl {

// How meshes and sprites reach the GPU: instanced (the default), or one draw call per mesh or
// sprite renderer, as a reference for tests and benchmarks. Both draw the same picture.
enum class Batching { Instanced, PerPart };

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

    void SetBatching(Batching p_batching) { _batching = p_batching; }
    Batching GetBatching() const { return _batching; }

    // What the last Draw did.
    const RenderStats& LastFrameStats() const { return _stats; }

    // Textures cached for sprites and texts (for tests of the caches).
    size_t SpriteTextureCount() const { return _spriteTextures.size(); }
    size_t TextTextureCount() const { return _texts.Size(); }

private:
    struct SpriteTexture {
        GLuint texture = 0;
        std::weak_ptr<const Sprite> sprite;  // detects a new sprite at a reused address
        bool seen = false;
    };
    struct SpritePart {
        GlInstance instance;
        GLuint texture = 0;
    };
    // A translucent mesh or a sprite, in the order they are blended.
    struct Translucent {
        float distance = 0.0f;
        int order = 0;
        int part = -1;     // index in _parts, or -1
        int sprite = -1;   // index in _sprites, or -1
        int instance = 0;  // its place in the instance buffer
    };
    struct TexturedUniforms {
        GLint mvp = -1, color = -1;
    };

    void CreateUiQuad();
    GLuint TextureFor(const std::shared_ptr<const Sprite>& p_sprite);
    void DrawWorld(const Camera& p_camera);
    void CollectWorld(const glm::vec3& p_eye);
    void UploadInstances();
    void DrawOpaque();
    void DrawTranslucent();
    size_t DrawTranslucentMeshes(size_t p_first);
    size_t DrawSprites(size_t p_first);
    void DrawUi(int p_width, int p_height);
    void DrawText(const UiDrawCommand& p_command, const glm::mat4& p_ortho);
    void DrawTexturedQuad(const GlMesh& p_quad, GLuint p_texture, const glm::mat4& p_mvp,
                          const glm::vec4& p_color);
    void SweepSpriteTextures();
    void CountFrame();

    Engine& _engine;
    bool _ready = false;
    UiDrawSource* _uiSource = nullptr;
    Batching _batching = Batching::Instanced;
    GlInstanceBuffer _instanceBuffer;
    GlMeshDrawer _meshDrawer{_instanceBuffer};
    GlSpriteDrawer _spriteDrawer{_instanceBuffer};
    GlProgram _textured;
    TexturedUniforms _texturedAt;
    GlMesh _uiQuad;  // 0..1 in x-y, for the interface
    GLuint _whiteTexture = 0;
    std::map<const Sprite*, SpriteTexture> _spriteTextures;
    GlTextCache _texts;
    UiDrawList _uiList;
    // The frame's meshes and sprites and their order, refilled every frame into kept buffers.
    Renderables _scene;
    std::vector<MeshPart> _parts;
    std::vector<SpritePart> _sprites;
    std::vector<int> _opaque;  // indices in _parts, hierarchy order
    std::vector<Translucent> _translucent;
    std::vector<GlInstance> _instances;  // opaque meshes by kind, then the translucent ones
    int _kindFirst[GlMeshDrawer::kKinds + 1] = {};
    RenderStats _stats;
    RenderStats _peak;  // of the frame with the most draw calls
    std::uint64_t _framesDrawn = 0;
    std::uint64_t _totalDrawCalls = 0;
    glm::vec3 _lightDirection{0.0f, -1.0f, 0.0f};
    glm::vec3 _lightColor{1.0f};
    glm::vec3 _ambient{0.4f};
    int _frame = 0;
};

}  // namespace platform::gl
