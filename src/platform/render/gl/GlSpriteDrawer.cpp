/*
 * Draws sprites from one shared quad, either one by one or as instanced runs. SetFrame hands the
 * camera's matrix to both programs; after that the caller picks a program and draws. The instanced
 * path takes matrices and colours from the instance buffer, which the caller owns and must have
 * filled before. That buffer has to outlive this object, which keeps only a reference to it.
 */
#include "platform/render/gl/GlSpriteDrawer.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/SpriteRenderer.h"

namespace platform::gl {
namespace {

const char* kPerSpriteVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform vec4 uColor;
uniform mat4 uViewProjection;
out vec2 vUv;
flat out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = uColor;
    gl_Position = uViewProjection * (uModel * vec4(aPosition, 1.0));
}
)";

// The instance attributes are laid out by GlInstanceBuffer; the normal matrix goes unread.
const char* kInstancedVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
layout(location = 10) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
flat out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * (aModel * vec4(aPosition, 1.0));
}
)";

const char* kSpriteFragment = R"(
in vec2 vUv;
flat in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

}  // namespace

GlSpriteDrawer::GlSpriteDrawer(const GlInstanceBuffer& p_instances) : _instances(p_instances) {
    // The instanced program is not built if the first one fails, and _ready needs both.
    _ready = _perSprite.Build("sprite", kPerSpriteVertex, kSpriteFragment) &&
             _instanced.Build("sprite instanced", kInstancedVertex, kSpriteFragment);
    _perSpriteViewProjection = _perSprite.Locate("uViewProjection");
    _perSpriteModel = _perSprite.Locate("uModel");
    _perSpriteColor = _perSprite.Locate("uColor");
    _instancedViewProjection = _instanced.Locate("uViewProjection");
    // One texture unit throughout.
    _perSprite.Use();
    glUniform1i(_perSprite.Locate("uTexture"), 0);
    _instanced.Use();
    glUniform1i(_instanced.Locate("uTexture"), 0);

    const glm::vec3 up(0, 1, 0);
    // One unit wide and deep and centred on the origin, so a sprite's size can serve directly as
    // the scale and its position is its middle.
    _quad = UploadMesh({{{-0.5f, 0, -0.5f}, up, {0, 1}},
                        {{0.5f, 0, -0.5f}, up, {1, 1}},
                        {{0.5f, 0, 0.5f}, up, {1, 0}},
                        {{-0.5f, 0, 0.5f}, up, {0, 0}}},
                       {0, 1, 2, 0, 2, 3});
    // The same quad with the per-instance inputs added, so it needs the uploaded _quad first;
    // DrawSprite keeps using the quad's own vertex array.
    _instancedVao = _instances.MakeVertexArray(_quad);
}

GlSpriteDrawer::~GlSpriteDrawer() {
    if (_instancedVao)
        glDeleteVertexArrays(1, &_instancedVao);
    ReleaseMesh(_quad);
}

GlInstance GlSpriteDrawer::MakeInstance(const SpriteRenderer& p_sprite) {
    GlInstance instance;
    // glm::scale multiplies from the right, so the size applies before the object's own transform.
    // With size (2, 3) the corner (0.5, 0, 0.5) becomes (1, 0, 1.5) in the object's space.
    instance.model = glm::scale(p_sprite.GetTransform().LocalToWorldMatrix(),
                                glm::vec3(p_sprite.size.x, 1.0f, p_sprite.size.y));
    instance.normalMatrix = glm::mat3(1.0f);
    instance.color = p_sprite.color;
    return instance;
}

void GlSpriteDrawer::SetFrame(const glm::mat4& p_viewProjection) {
    // glUniform calls write to the program in use, so each program is made current before its
    // matrix is set. The instanced one stays current afterwards.
    _perSprite.Use();
    glUniformMatrix4fv(_perSpriteViewProjection, 1, GL_FALSE, glm::value_ptr(p_viewProjection));
    _instanced.Use();
    glUniformMatrix4fv(_instancedViewProjection, 1, GL_FALSE, glm::value_ptr(p_viewProjection));
}

void GlSpriteDrawer::DrawSprite(const GlInstance& p_sprite, GLuint p_texture) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, p_texture);
    glUniformMatrix4fv(_perSpriteModel, 1, GL_FALSE, glm::value_ptr(p_sprite.model));
    glUniform4fv(_perSpriteColor, 1, glm::value_ptr(p_sprite.color));
    glBindVertexArray(_quad.vao);
    glDrawElements(GL_TRIANGLES, _quad.indexCount, GL_UNSIGNED_INT, nullptr);
}

void GlSpriteDrawer::DrawInstances(GLuint p_texture, int p_first, int p_count) {
    // An empty run returns before any GL state is touched.
    if (p_count <= 0)
        return;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, p_texture);
    glBindVertexArray(_instancedVao);
    // The draw call below has no argument for a first instance, so the start of the run has to be
    // set here, with the instanced vertex array already bound.
    _instances.PointAt(p_first);
    glDrawElementsInstanced(GL_TRIANGLES, _quad.indexCount, GL_UNSIGNED_INT, nullptr, p_count);
}

}  // namespace platform::gl
