#include "platform/render/gl/GlRenderer.h"

#include <algorithm>
#include <cmath>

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

const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
void main() {
    vNormal = uNormalMatrix * aNormal;
    gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0);
}
)";

const char* kLitFragment = R"(
in vec3 vNormal;
uniform vec4 uColor;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, uToLight), 0.0);
    vec3 lit = uColor.rgb * (uAmbient + uLightColor * diffuse);
    fragColor = vec4(min(lit, vec3(1.0)), uColor.a);
}
)";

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

struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

template <class Mesh>
void Upload(Mesh& p_gpu, const std::vector<Vertex>& p_vertices,
            const std::vector<std::uint32_t>& p_indices) {
    glGenVertexArrays(1, &p_gpu.vao);
    glGenBuffers(1, &p_gpu.vbo);
    glGenBuffers(1, &p_gpu.ibo);
    glBindVertexArray(p_gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, p_gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(p_vertices.size() * sizeof(Vertex)),
                 p_vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, p_gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(p_indices.size() * sizeof(std::uint32_t)),
                 p_indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glBindVertexArray(0);
    p_gpu.indexCount = static_cast<GLsizei>(p_indices.size());
}

template <class Mesh>
void Release(Mesh& p_gpu) {
    if (p_gpu.vao)
        glDeleteVertexArrays(1, &p_gpu.vao);
    if (p_gpu.vbo)
        glDeleteBuffers(1, &p_gpu.vbo);
    if (p_gpu.ibo)
        glDeleteBuffers(1, &p_gpu.ibo);
    p_gpu = {};
}

std::filesystem::path FontPath(const Engine& p_engine, const char* p_name) {
    auto resolved = const_cast<Engine&>(p_engine).GetResources().Resolve(p_name, {".ttf"});
    return resolved ? *resolved : p_engine.Options().assetsRoot / (std::string(p_name) + ".ttf");
}

}  // namespace

GlRenderer::GlRenderer(Engine& p_engine)
    : _engine(p_engine),
      _texts(FontPath(p_engine, "Fonts/DejaVuSans"), FontPath(p_engine, "Fonts/DejaVuSans-Bold")) {
    _ready = _lit.Build("lit", kLitVertex, kLitFragment) &&
             _textured.Build("textured", kTexturedVertex, kTexturedFragment);
    CreateMeshes();
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &_whiteTexture);
    glBindTexture(GL_TEXTURE_2D, _whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GlRenderer::~GlRenderer() {
    for (GpuMesh& mesh : _meshes)
        Release(mesh);
    Release(_spriteQuad);
    Release(_uiQuad);
    for (auto& [sprite, entry] : _spriteTextures)
        glDeleteTextures(1, &entry.texture);
    if (_whiteTexture)
        glDeleteTextures(1, &_whiteTexture);
}

void GlRenderer::CreateMeshes() {
    std::vector<Vertex> vertices;
    for (int i = 0; i < 5; ++i) {
        const MeshData data = GeneratePrimitive(static_cast<Primitive>(i));
        vertices.clear();
        for (size_t v = 0; v < data.positions.size(); ++v)
            vertices.push_back({data.positions[v], data.normals[v], glm::vec2(0.0f)});
        Upload(_meshes[i], vertices, data.indices);
    }
    // Sprites lie in the x-z plane; the picture's top row is toward +z.
    const glm::vec3 up(0, 1, 0);
    Upload(_spriteQuad,
           {{{-0.5f, 0, -0.5f}, up, {0, 1}},
            {{0.5f, 0, -0.5f}, up, {1, 1}},
            {{0.5f, 0, 0.5f}, up, {1, 0}},
            {{-0.5f, 0, 0.5f}, up, {0, 0}}},
           {0, 1, 2, 0, 2, 3});
    // Interface rectangles: 0..1, the picture's top row at the top.
    const glm::vec3 front(0, 0, 1);
    Upload(_uiQuad,
           {{{0, 0, 0}, front, {0, 1}},
            {{1, 0, 0}, front, {1, 1}},
            {{1, 1, 0}, front, {1, 0}},
            {{0, 1, 0}, front, {0, 0}}},
           {0, 1, 2, 0, 2, 3});
}

GLuint GlRenderer::TextureFor(const std::shared_ptr<const Sprite>& p_sprite) {
    if (!p_sprite || p_sprite->width <= 0 || p_sprite->height <= 0 ||
        p_sprite->pixels.size() < static_cast<size_t>(p_sprite->width) * p_sprite->height * 4)
        return _whiteTexture;
    SpriteTexture& entry = _spriteTextures[p_sprite.get()];
    entry.seen = true;
    if (entry.texture && entry.sprite.lock() == p_sprite)
        return entry.texture;
    if (!entry.texture)
        glGenTextures(1, &entry.texture);
    entry.sprite = p_sprite;
    glBindTexture(GL_TEXTURE_2D, entry.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, p_sprite->width, p_sprite->height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, p_sprite->pixels.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return entry.texture;
}

void GlRenderer::SweepSpriteTextures() {
    for (auto it = _spriteTextures.begin(); it != _spriteTextures.end();) {
        if (it->second.sprite.expired()) {
            glDeleteTextures(1, &it->second.texture);
            it = _spriteTextures.erase(it);
        } else {
            ++it;
        }
    }
}

void GlRenderer::Draw(int p_width, int p_height) {
    glViewport(0, 0, std::max(1, p_width), std::max(1, p_height));
    Camera* camera = Camera::Main(_engine);
    if (!camera) {
        if (Camera* any = _engine.FindObjectOfType<Camera>(); any && any->IsEnabled())
            camera = any;
    }
    const Color clear = camera ? camera->backgroundColor : Color(0.08f, 0.09f, 0.11f, 1.0f);
    glDepthMask(GL_TRUE);
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!_ready)
        return;
    if (camera)
        DrawWorld(*camera);
    DrawUi(p_width, p_height);
    _texts.EndFrame();
    if (++_frame % 120 == 0)
        SweepSpriteTextures();
}

void GlRenderer::DrawWorld(const Camera& p_camera) {
    const glm::mat4 viewProjection = p_camera.ProjectionMatrix() * p_camera.ViewMatrix();
    const glm::vec3 eye = p_camera.GetTransform().GetPosition();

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

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);

    _lit.Use();
    glUniformMatrix4fv(_lit.Uniform("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
    glUniform3fv(_lit.Uniform("uToLight"), 1, glm::value_ptr(-_lightDirection));
    glUniform3fv(_lit.Uniform("uLightColor"), 1, glm::value_ptr(_lightColor));
    glUniform3fv(_lit.Uniform("uAmbient"), 1, glm::value_ptr(_ambient));

    _translucent.clear();
    for (MeshRenderer* mesh : _scene.meshes) {
        if (mesh->color.a < 0.999f) {
            const glm::vec3 p = mesh->GetTransform().GetPosition();
            _translucent.push_back({glm::dot(p - eye, p - eye), 0, mesh, nullptr});
            continue;
        }
        DrawMesh(*mesh);
    }
    for (SpriteRenderer* sprite : _scene.sprites) {
        if (sprite->color.a <= 0.0f)
            continue;
        const glm::vec3 p = sprite->GetTransform().GetPosition();
        _translucent.push_back({glm::dot(p - eye, p - eye), sprite->sortingOrder, nullptr, sprite});
    }
    // Lower sorting orders first; within one order, farthest first.
    std::stable_sort(_translucent.begin(), _translucent.end(),
                     [](const Translucent& a, const Translucent& b) {
                         if (a.order != b.order)
                             return a.order < b.order;
                         return a.distance > b.distance;
                     });

    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const Translucent& item : _translucent) {
        if (item.mesh) {
            glEnable(GL_CULL_FACE);
            _lit.Use();
            DrawMesh(*item.mesh);
        } else {
            glDisable(GL_CULL_FACE);  // a sprite shows from both sides
            DrawSprite(*item.sprite, viewProjection);
        }
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glFrontFace(GL_CCW);
}

void GlRenderer::DrawMesh(const MeshRenderer& p_mesh) {
    const glm::mat4 model = p_mesh.GetTransform().LocalToWorldMatrix();
    const glm::mat3 linear(model);
    const float det = glm::determinant(linear);
    if (std::abs(det) < 1e-12f)
        return;  // flattened to nothing
    // The camera's view flips handedness (our forward is +z, GL looks down -z), so outward
    // counter-clockwise faces arrive clockwise; a mirroring scale flips them back.
    glFrontFace(det > 0.0f ? GL_CW : GL_CCW);
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
    glUniformMatrix4fv(_lit.Uniform("uModel"), 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix3fv(_lit.Uniform("uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform4fv(_lit.Uniform("uColor"), 1, glm::value_ptr(p_mesh.color));
    const GpuMesh& gpu = _meshes[static_cast<int>(p_mesh.primitive)];
    glBindVertexArray(gpu.vao);
    glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
}

void GlRenderer::DrawSprite(const SpriteRenderer& p_sprite, const glm::mat4& p_viewProjection) {
    const glm::mat4 model = glm::scale(p_sprite.GetTransform().LocalToWorldMatrix(),
                                       glm::vec3(p_sprite.size.x, 1.0f, p_sprite.size.y));
    DrawTexturedQuad(_spriteQuad, TextureFor(p_sprite.sprite), p_viewProjection * model,
                     p_sprite.color);
}

void GlRenderer::DrawTexturedQuad(const GpuMesh& p_quad, GLuint p_texture, const glm::mat4& p_mvp,
                                  const glm::vec4& p_color) {
    _textured.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, p_texture);
    glUniform1i(_textured.Uniform("uTexture"), 0);
    glUniformMatrix4fv(_textured.Uniform("uMvp"), 1, GL_FALSE, glm::value_ptr(p_mvp));
    glUniform4fv(_textured.Uniform("uColor"), 1, glm::value_ptr(p_color));
    glBindVertexArray(p_quad.vao);
    glDrawElements(GL_TRIANGLES, p_quad.indexCount, GL_UNSIGNED_INT, nullptr);
}

void GlRenderer::DrawUi(int p_width, int p_height) {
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
    const glm::mat4 ortho = glm::ortho(0.0f, static_cast<float>(p_width), 0.0f,
                                       static_cast<float>(p_height), -1.0f, 1.0f);
    for (const UiDrawCommand& command : _uiList.commands) {
        if (command.color.a <= 0.0f)
            continue;
        if (command.kind == UiDrawCommand::Kind::Text) {
            DrawText(command, ortho);
            continue;
        }
        if (command.size.x <= 0.0f || command.size.y <= 0.0f)
            continue;
        const glm::mat4 model =
            glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(command.position, 0.0f)),
                       glm::vec3(command.size, 1.0f));
        DrawTexturedQuad(_uiQuad, TextureFor(command.sprite), ortho * model, command.color);
    }
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

void GlRenderer::DrawText(const UiDrawCommand& p_command, const glm::mat4& p_ortho) {
    const int column = static_cast<int>(p_command.alignment) % 3;  // left, centre, right
    const int row = static_cast<int>(p_command.alignment) / 3;     // upper, middle, lower
    const int pixelSize = static_cast<int>(std::lround(p_command.fontSize));
    const int wrap = static_cast<int>(std::max(0.0f, std::floor(p_command.size.x)));
    const GlText& text = _texts.Get(p_command.text, pixelSize, p_command.bold, wrap, column);
    if (!text.texture)
        return;
    const glm::vec2 slack = p_command.size - glm::vec2(text.width, text.height);
    glm::vec2 origin = p_command.position;
    origin.x += column == 0 ? 0.0f : (column == 1 ? slack.x * 0.5f : slack.x);
    origin.y += row == 2 ? 0.0f : (row == 1 ? slack.y * 0.5f : slack.y);
    // Whole pixels keep the glyphs sharp.
    origin = glm::round(origin);
    const glm::mat4 model = glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(origin, 0.0f)),
                                       glm::vec3(text.width, text.height, 1.0f));
    DrawTexturedQuad(_uiQuad, text.texture, p_ortho * model, p_command.color);
}

}  // namespace platform::gl
