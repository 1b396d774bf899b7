/*
 * Turns the engine's scene and interface into GL calls, once per Draw. DrawWorld gathers the
 * renderables, CollectWorld splits them into opaque indices and a sorted translucent list, and
 * UploadInstances packs both into one buffer whose positions the instanced draws then read, so
 * these steps must keep their order. The interface follows as textured quads without a depth test.
 * The world lists are refilled by each world pass, while sprite textures live across frames and
 * are swept from time to time.
 */
#include "platform/render/gl/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderables.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/UiCanvasService.h"

namespace platform::gl {
namespace {

const char* kTexturedVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
uniform mat4 uMvp;
out vec2 vUv;
void main() {
    vUv = aUv;
    gl_Position = uMvp * vec4(aPosition, 1.0);
}
)";

const char* kTexturedFragment = R"(
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * uColor;
}
)";

std::filesystem::path FontPath(const Engine& p_engine, const char* p_name) {
    auto resolved = const_cast<Engine&>(p_engine).GetResources().Resolve(p_name, {".ttf"});
    // When Resolve finds nothing the path is put together under the assets root, so
    // "Fonts/DejaVuSans" ends as Fonts/DejaVuSans.ttf there.
    return resolved ? *resolved : p_engine.Options().assetsRoot / (std::string(p_name) + ".ttf");
}

}  // namespace

GlRenderer::GlRenderer(Engine& p_engine)
    : _engine(p_engine),
      _texts(FontPath(p_engine, "Fonts/DejaVuSans"), FontPath(p_engine, "Fonts/DejaVuSans-Bold")) {
    // Both drawers are members with default initialisers, so they are built before this body runs.
    // The test stops at the first failure: the textured program is not even compiled when a drawer
    // is not ready.
    _ready = _meshDrawer.IsReady() && _spriteDrawer.IsReady() &&
             _textured.Build("textured", kTexturedVertex, kTexturedFragment);
    _texturedAt = {_textured.Locate("uMvp"), _textured.Locate("uColor")};
    _textured.Use();
    glUniform1i(_textured.Locate("uTexture"), 0);  // one texture unit throughout
    CreateUiQuad();
    // Sampling white multiplies the tint by 1, so a rectangle without a usable picture shows its
    // plain colour through the same shader.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &_whiteTexture);
    glBindTexture(GL_TEXTURE_2D, _whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GlRenderer::~GlRenderer() {
    // Guards the division below as well as the message. The average is a whole-number division:
    // 250 calls in 100 frames are reported as 2.
    if (_framesDrawn > 0) {
        Log::Info("Renderer: " + std::to_string(_framesDrawn) + " frames drawn, " +
                  std::to_string(_totalDrawCalls / _framesDrawn) +
                  " draw calls per frame on average; the busiest frame made " +
                  std::to_string(_peak.DrawCalls()) + " (meshes: " +
                  std::to_string(_peak.meshesDrawn) + " in " + std::to_string(_peak.meshDrawCalls) +
                  " calls; sprites: " + std::to_string(_peak.spritesDrawn) + " in " +
                  std::to_string(_peak.spriteDrawCalls) + " calls" +
                  "; interface: " + std::to_string(_peak.uiDrawCalls) + ")");
    }
    ReleaseMesh(_uiQuad);
    for (auto& [sprite, entry] : _spriteTextures)
        glDeleteTextures(1, &entry.texture);
    if (_whiteTexture)
        glDeleteTextures(1, &_whiteTexture);
}

void GlRenderer::CreateUiQuad() {
    // Interface rectangles: 0..1, the picture's top row at the top.
    const glm::vec3 front(0, 0, 1);
    // DrawUi's projection has y growing upwards while a picture's first row is uploaded at v = 0,
    // so the bottom corners take v = 1 and the top ones v = 0.
    _uiQuad = UploadMesh({{{0, 0, 0}, front, {0, 1}},
                          {{1, 0, 0}, front, {1, 1}},
                          {{1, 1, 0}, front, {1, 0}},
                          {{0, 1, 0}, front, {0, 0}}},
                         {0, 1, 2, 0, 2, 3});
}

GLuint GlRenderer::TextureFor(const std::shared_ptr<const Sprite>& p_sprite) {
    // The pixel data must hold four bytes per pixel, so 64 x 64 needs 16384. The cast comes before
    // the multiplication so that the product is formed in size_t and not in int. A null, empty or
    // short sprite gets the white texture and no cache entry.
    if (!p_sprite || p_sprite->width <= 0 || p_sprite->height <= 0 ||
        p_sprite->pixels.size() < static_cast<size_t>(p_sprite->width) * p_sprite->height * 4)
        return _whiteTexture;
    // A first look-up inserts an entry with texture 0 and an empty weak pointer, which fails the
    // next test and goes on to the upload.
    SpriteTexture& entry = _spriteTextures[p_sprite.get()];
    entry.seen = true;
    // The address alone proves nothing once a sprite has been freed. The lock yields null for a
    // dead sprite, so a newcomer at its address fails the comparison and has its pixels loaded
    // into the same texture id. For a living sprite the upload happens once; later changes to its
    // pixels are not picked up.
    if (entry.texture && entry.sprite.lock() == p_sprite)
        return entry.texture;
    if (!entry.texture)
        glGenTextures(1, &entry.texture);
    entry.sprite = p_sprite;
    glBindTexture(GL_TEXTURE_2D, entry.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, p_sprite->width, p_sprite->height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, p_sprite->pixels.data());
    // The minifying filter below reads the smaller levels; without them a texture larger than one
    // pixel would be incomplete and could not be sampled.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return entry.texture;
}

void GlRenderer::SweepSpriteTextures() {
    for (auto it = _spriteTextures.begin(); it != _spriteTextures.end();) {
        // The cache holds only weak pointers, so it never keeps a sprite alive; the texture of a
        // freed one stays until a sweep reaches it.
        if (it->second.sprite.expired()) {
            glDeleteTextures(1, &it->second.texture);
            // erase returns the following entry, which is why only the other branch advances the
            // iterator.
            it = _spriteTextures.erase(it);
        } else {
            ++it;
        }
    }
}

void GlRenderer::Draw(int p_width, int p_height) {
    _stats = {};
    glViewport(0, 0, std::max(1, p_width), std::max(1, p_height));
    Camera* camera = Camera::Main(_engine);
    // Without a main camera, one found by type stands in if it is enabled. If there is none, the
    // world is skipped and the interface is drawn over the default background.
    if (!camera) {
        if (Camera* any = _engine.FindObjectOfType<Camera>(); any && any->IsEnabled())
            camera = any;
    }
    const Color clear = camera ? camera->backgroundColor : Color(0.08f, 0.09f, 0.11f, 1.0f);
    // glClear obeys the depth mask, so with depth writes off the old depth values would survive.
    glDepthMask(GL_TRUE);
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Leaves before anything is counted, so such frames have zero stats and stay out of the
    // summary.
    if (!_ready)
        return;
    if (camera)
        DrawWorld(*camera);
    DrawUi(p_width, p_height);
    // Must follow DrawUi, as the frame's stats are complete only then.
    CountFrame();
    _texts.EndFrame();
    if (++_frame % 120 == 0)
        SweepSpriteTextures();
}

void GlRenderer::DrawWorld(const Camera& p_camera) {
    // The product applies the view first and the projection second, since glm multiplies column
    // vectors from the right.
    const glm::mat4 viewProjection = p_camera.ProjectionMatrix() * p_camera.ViewMatrix();
    const glm::vec3 eye = p_camera.GetTransform().GetPosition();

    // Set anew for each world pass, so a scene whose light has gone falls back to these values
    // instead of keeping the last light's.
    _lightDirection = glm::normalize(glm::vec3(0.3f, -1.0f, 0.5f));
    _lightColor = glm::vec3(0.8f);
    _ambient = glm::vec3(0.35f);
    _scene.Gather(_engine);
    if (!_scene.lights.empty()) {
        const Light& light = *_scene.lights.front();  // one directional light: the first
        _lightDirection = light.Direction();
        _lightColor = glm::vec3(light.color) * light.intensity;
        _ambient = glm::vec3(light.ambient);
    }
    CollectWorld(eye);
    // Per-part drawing reads matrices and colours straight from _parts and _sprites, so it needs
    // no upload.
    if (_batching == Batching::Instanced)
        UploadInstances();
    // _lightDirection is the way the light travels: the default points down. It is negated to hand
    // over the direction towards the light.
    _meshDrawer.SetFrame(viewProjection, -_lightDirection, _lightColor, _ambient);
    _spriteDrawer.SetFrame(viewProjection);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Opaque parts go first and write depth, so that the translucent pass can be hidden behind
    // them.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    DrawOpaque();

    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up. Drawing alpha 0.5 over alpha 1 gives 0.5
    // + 1 * 0.5 = 1; with the colour factors it would give 0.75 and leave the framebuffer partly
    // transparent.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Translucent things still test against opaque depth but write none, so they cannot cut holes
    // into one another; their order comes from the sort alone.
    glDepthMask(GL_FALSE);
    DrawTranslucent();
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // DrawSprites turns culling off, so the state depends on what was drawn last until it is set
    // here.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
}

void GlRenderer::CollectWorld(const glm::vec3& p_eye) {
    _parts.clear();
    _sprites.clear();
    _opaque.clear();
    _translucent.clear();
    for (const MeshRenderer* mesh : _scene.meshes) {
        MeshPart part;
        if (!GlMeshDrawer::MakePart(*mesh, part))
            continue;
        const int index = static_cast<int>(_parts.size());
        _parts.push_back(part);
        // Just below 1, so rounding in a full alpha does not send a mesh down the slower sorted
        // path. An alpha of 254/255, about 0.996, already counts as translucent.
        if (mesh->color.a < 0.999f) {
            // The model matrix's fourth column is the position of the part's origin, and that one
            // point decides the order for the whole mesh.
            const glm::vec3 p(part.instance.model[3]);
            // The squared distance sorts just like the distance and saves a root: 2 and 3 become 4
            // and 9. Meshes have sorting order 0, so a sprite of order -1 is blended before them
            // and one of order 1 after them, however far away it is.
            _translucent.push_back({glm::dot(p - p_eye, p - p_eye), 0, index, -1, 0});
        } else {
            _opaque.push_back(index);
        }
    }
    for (const SpriteRenderer* sprite : _scene.sprites) {
        // A fully transparent sprite is dropped before TextureFor, so it causes no upload.
        if (sprite->color.a <= 0.0f)
            continue;
        const glm::vec3 p = sprite->GetTransform().GetPosition();
        _translucent.push_back({glm::dot(p - p_eye, p - p_eye), sprite->sortingOrder, -1,
                                static_cast<int>(_sprites.size()), 0});
        _sprites.push_back({GlSpriteDrawer::MakeInstance(*sprite), TextureFor(sprite->sprite)});
    }
    // Lower sorting orders first; within one order, farthest first.
    std::stable_sort(_translucent.begin(), _translucent.end(),
                     [](const Translucent& a, const Translucent& b) {
                         // Items equal in both order and distance compare as neither less. The
                         // stable sort then keeps them as collected, meshes before sprites, so
                         // ties do not change places between frames while the scene order stays
                         // the same.
                         if (a.order != b.order)
                             return a.order < b.order;
                         return a.distance > b.distance;
                     });
}

void GlRenderer::UploadInstances() {
    // Opaque parts by kind, in hierarchy order within a kind (a counting sort), then the
    // translucent meshes and sprites in the order they are blended.
    std::fill(std::begin(_kindFirst), std::end(_kindFirst), 0);
    // Parts of kind k are counted one slot further on, so that the running sum below turns the
    // counts into start positions.
    for (int index : _opaque)
        ++_kindFirst[_parts[index].kind + 1];
    // With three kinds holding 3, 0 and 2 parts, the slots 0, 3, 0, 2 become 0, 3, 3, 5: kind k
    // fills the places from _kindFirst[k] up to, but not including, _kindFirst[k + 1].
    for (int k = 0; k < GlMeshDrawer::kKinds; ++k)
        _kindFirst[k + 1] += _kindFirst[k];
    // Also cuts off the translucent instances that the last upload appended.
    _instances.resize(_opaque.size());
    int next[GlMeshDrawer::kKinds];
    // The write positions are a copy because they move on with each part, while DrawOpaque still
    // needs the starts in _kindFirst.
    std::copy(std::begin(_kindFirst), std::end(_kindFirst) - 1, next);
    for (int index : _opaque)
        _instances[next[_parts[index].kind]++] = _parts[index].instance;
    // Appending in sorted order gives neighbours in the list neighbouring places in the buffer,
    // and the instanced runs rely on that. After 5 opaque parts the first translucent item gets
    // place 5 and the next 6.
    for (Translucent& item : _translucent) {
        item.instance = static_cast<int>(_instances.size());
        _instances.push_back(item.part >= 0 ? _parts[item.part].instance
                                            : _sprites[item.sprite].instance);
    }
    _instanceBuffer.Upload(_instances);
}

void GlRenderer::DrawOpaque() {
    if (_batching == Batching::PerPart) {
        _meshDrawer.UsePerPart();
        for (int index : _opaque)
            _meshDrawer.DrawPart(_parts[index]);
        _stats.meshDrawCalls += static_cast<int>(_opaque.size());
        _stats.meshesDrawn += static_cast<int>(_opaque.size());
        return;
    }
    _meshDrawer.UseInstanced();
    for (int k = 0; k < GlMeshDrawer::kKinds; ++k) {
        // The difference of two starts is the number of parts; with 0, 3, 3, 5 the middle kind has
        // none and makes no call.
        const int count = _kindFirst[k + 1] - _kindFirst[k];
        if (count == 0)
            continue;
        _meshDrawer.DrawInstances(k, _kindFirst[k], count);
        ++_stats.meshDrawCalls;
        _stats.meshesDrawn += count;
    }
}

void GlRenderer::DrawTranslucent() {
    // An item has either a part or a sprite index, the other being -1. Both methods return at
    // least i + 1, so the loop always moves on.
    for (size_t i = 0; i < _translucent.size();)
        i = _translucent[i].part >= 0 ? DrawTranslucentMeshes(i) : DrawSprites(i);
}

// Things next to each other in the back-to-front order blend the same drawn as one run, since
// instances are drawn in order. Each returns the index after what it drew.
size_t GlRenderer::DrawTranslucentMeshes(size_t p_first) {
    // A sprite run before this one may have switched culling off.
    glEnable(GL_CULL_FACE);
    const int kind = _parts[_translucent[p_first].part].kind;
    size_t end = p_first + 1;
    if (_batching == Batching::PerPart) {
        _meshDrawer.UsePerPart();
        _meshDrawer.DrawPart(_parts[_translucent[p_first].part]);
    } else {
        // Only direct neighbours may join, or the blending order would change: the kinds A A B A
        // need three calls, not two. A sprite, whose part is -1, ends the run too.
        while (end < _translucent.size() && _translucent[end].part >= 0 &&
               _parts[_translucent[end].part].kind == kind)
            ++end;
        _meshDrawer.UseInstanced();
        _meshDrawer.DrawInstances(kind, _translucent[p_first].instance,
                                  static_cast<int>(end - p_first));
    }
    ++_stats.meshDrawCalls;
    _stats.meshesDrawn += static_cast<int>(end - p_first);
    return end;
}

size_t GlRenderer::DrawSprites(size_t p_first) {
    glDisable(GL_CULL_FACE);  // a sprite shows from both sides
    const SpritePart& first = _sprites[_translucent[p_first].sprite];
    size_t end = p_first + 1;
    if (_batching == Batching::PerPart) {
        _spriteDrawer.UsePerSprite();
        _spriteDrawer.DrawSprite(first.instance, first.texture);
    } else {
        // Sprites sharing a texture id join even if they are different objects, for instance all
        // those that fell back to the white texture. A mesh in between ends the run.
        while (end < _translucent.size() && _translucent[end].sprite >= 0 &&
               _sprites[_translucent[end].sprite].texture == first.texture)
            ++end;
        _spriteDrawer.UseInstanced();
        _spriteDrawer.DrawInstances(first.texture, _translucent[p_first].instance,
                                    static_cast<int>(end - p_first));
    }
    ++_stats.spriteDrawCalls;
    _stats.spritesDrawn += static_cast<int>(end - p_first);
    return end;
}

void GlRenderer::CountFrame() {
    ++_framesDrawn;
    _totalDrawCalls += static_cast<std::uint64_t>(_stats.DrawCalls());
    // Only a busier frame replaces the peak, so the first of several equal ones is kept.
    if (_stats.DrawCalls() > _peak.DrawCalls())
        _peak = _stats;
}

void GlRenderer::DrawTexturedQuad(const GlMesh& p_quad, GLuint p_texture, const glm::mat4& p_mvp,
                                  const glm::vec4& p_color) {
    _textured.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, p_texture);
    glUniformMatrix4fv(_texturedAt.mvp, 1, GL_FALSE, glm::value_ptr(p_mvp));
    glUniform4fv(_texturedAt.color, 1, glm::value_ptr(p_color));
    glBindVertexArray(p_quad.vao);
    glDrawElements(GL_TRIANGLES, p_quad.indexCount, GL_UNSIGNED_INT, nullptr);
}

void GlRenderer::DrawUi(int p_width, int p_height) {
    // A source set by SetUiSource takes precedence over the engine's service.
    UiDrawSource* source = _uiSource ? _uiSource : _engine.FindService<UiCanvasService>();
    if (!source)
        return;
    _uiList.Clear();
    source->BuildDrawList(p_width, p_height, _uiList);
    if (_uiList.commands.empty())
        return;

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Maps pixels to clip space with the origin at the lower left: x = 0 goes to -1 and x =
    // p_width to 1. glScissor counts from the same corner, so clip rectangles need no flipping.
    const glm::mat4 ortho = glm::ortho(0.0f, static_cast<float>(p_width), 0.0f,
                                       static_cast<float>(p_height), -1.0f, 1.0f);
    bool scissor = false;
    for (const UiDrawCommand& command : _uiList.commands) {
        if (command.color.a <= 0.0f)
            continue;
        // Switches the test only where clipping starts or stops in the list; the rectangle itself
        // is set for each clipped command.
        if (command.clipped != scissor) {
            scissor = command.clipped;
            if (scissor)
                glEnable(GL_SCISSOR_TEST);
            else
                glDisable(GL_SCISSOR_TEST);
        }
        if (scissor) {
            // Rounds outwards so that partly covered pixels stay visible: a start of 10.4 and a
            // size of 20.2 give 10 to 31, a width of 21. The width and height are kept from going
            // negative, which glScissor rejects.
            const glm::ivec2 lo(glm::floor(command.clipMin));
            const glm::ivec2 hi(glm::ceil(command.clipMin + command.clipSize));
            glScissor(lo.x, lo.y, std::max(0, hi.x - lo.x), std::max(0, hi.y - lo.y));
        }
        if (command.kind == UiDrawCommand::Kind::Text) {
            DrawText(command, ortho);
            continue;
        }
        // Holds for rectangles only; text has branched off above, so a text box without a size can
        // still show its text.
        if (command.size.x <= 0.0f || command.size.y <= 0.0f)
            continue;
        // Scales first, then moves: with position (10, 20) and size (30, 40) the quad's corner (1,
        // 1) lands on (40, 60).
        const glm::mat4 model =
            glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(command.position, 0.0f)),
                       glm::vec3(command.size, 1.0f));
        DrawTexturedQuad(_uiQuad, TextureFor(command.sprite), ortho * model, command.color);
        ++_stats.uiDrawCalls;
    }
    // The last command may have been clipped, and a scissor left on would also confine the next
    // frame's glClear.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

void GlRenderer::DrawText(const UiDrawCommand& p_command, const glm::mat4& p_ortho) {
    // The alignment value counts through a grid of three columns row by row: 5 gives column 2 and
    // row 1, the right of the middle row.
    const int column = static_cast<int>(p_command.alignment) % 3;  // left, centre, right
    const int row = static_cast<int>(p_command.alignment) / 3;     // upper, middle, lower
    const int pixelSize = static_cast<int>(std::lround(p_command.fontSize));
    const int wrap = static_cast<int>(std::max(0.0f, std::floor(p_command.size.x)));
    const GlText& text = _texts.Get(p_command.text, pixelSize, p_command.bold, wrap, column);
    if (!text.texture)
        return;
    // The room left around the text in its box. A box 100 wide with a text of 60 leaves 40, so
    // centring moves it by 20. A text of 120 gives -20 and starts 10 before the box, sticking out
    // evenly on both sides.
    const glm::vec2 slack = p_command.size - glm::vec2(text.width, text.height);
    glm::vec2 origin = p_command.position;
    origin.x += column == 0 ? 0.0f : (column == 1 ? slack.x * 0.5f : slack.x);
    // y grows upwards, so the lower row needs no shift and the upper one takes all of the slack.
    origin.y += row == 2 ? 0.0f : (row == 1 ? slack.y * 0.5f : slack.y);
    // Whole pixels keep the glyphs sharp.
    origin = glm::round(origin);
    const glm::mat4 model = glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(origin, 0.0f)),
                                       glm::vec3(text.width, text.height, 1.0f));
    DrawTexturedQuad(_uiQuad, text.texture, p_ortho * model, p_command.color);
    ++_stats.uiDrawCalls;
}

}  // namespace platform::gl
