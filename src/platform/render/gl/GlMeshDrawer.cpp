/*
 * Draws lit primitives through two shader programs that share one fragment stage. The constructor
 * uploads the five meshes and gives each a second vertex array that also reads the instance
 * buffer. For a frame, MakePart turns renderers into parts, SetFrame sets camera and light, and
 * the parts are then drawn singly or in runs of equal kind. Both draw methods expect their own
 * program to be in use, and instanced draws also need the instance data uploaded beforehand.
 */
#include "platform/render/gl/GlMeshDrawer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/type_ptr.hpp>

#include "platform/SceneObject.h"
#include "platform/render/Mesh.h"

namespace platform::gl {
namespace {

// Both vertex stages compute in the same order, so both paths round alike.
const char* kPerPartVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform vec4 uColor;
uniform mat4 uViewProjection;
out vec3 vNormal;
flat out vec4 vColor;
void main() {
    vNormal = uNormalMatrix * aNormal;
    vColor = uColor;
    gl_Position = uViewProjection * (uModel * vec4(aPosition, 1.0));
}
)";

// The instance attributes are laid out by GlInstanceBuffer.
const char* kInstancedVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in mat4 aModel;
layout(location = 7) in mat3 aNormalMatrix;
layout(location = 10) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vNormal;
flat out vec4 vColor;
void main() {
    vNormal = aNormalMatrix * aNormal;
    vColor = aColor;
    gl_Position = uViewProjection * (aModel * vec4(aPosition, 1.0));
}
)";

// The normal is normalized again because the normal matrix and interpolation change its length.
// uToLight points from the surface towards the light, and faces turned away get the ambient term
// alone. Light above 1 is clipped, and alpha passes through unlit.
const char* kLitFragment = R"(
in vec3 vNormal;
flat in vec4 vColor;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, uToLight), 0.0);
    vec3 lit = vColor.rgb * (uAmbient + uLightColor * diffuse);
    fragColor = vec4(min(lit, vec3(1.0)), vColor.a);
}
)";

}  // namespace

// p_instances is kept by reference, so it must outlive this drawer.
GlMeshDrawer::GlMeshDrawer(const GlInstanceBuffer& p_instances) : _instances(p_instances) {
    _ready = _perPart.Build("lit", kPerPartVertex, kLitFragment) &&
             _instanced.Build("lit instanced", kInstancedVertex, kLitFragment);
    _perPartAt = {_perPart.Locate("uViewProjection"), _perPart.Locate("uModel"),
                  _perPart.Locate("uNormalMatrix"),   _perPart.Locate("uColor"),
                  _perPart.Locate("uToLight"),        _perPart.Locate("uLightColor"),
                  _perPart.Locate("uAmbient")};
    _instancedAt = {_instanced.Locate("uViewProjection"), _instanced.Locate("uToLight"),
                    _instanced.Locate("uLightColor"), _instanced.Locate("uAmbient")};

    std::vector<GlVertex> vertices;
    // The loop index doubles as the Primitive value, so _meshes is ordered like the enum. A new
    // primitive means changing the array sizes, the loops, kKinds and the range check in MakePart.
    for (int i = 0; i < 5; ++i) {
        const MeshData data = GeneratePrimitive(static_cast<Primitive>(i));
        vertices.clear();
        // Texture coordinates are filled with zero, since neither vertex stage reads them.
        for (size_t v = 0; v < data.positions.size(); ++v)
            vertices.push_back({data.positions[v], data.normals[v], glm::vec2(0.0f)});
        _meshes[i] = UploadMesh(vertices, data.indices);
        _instancedVaos[i] = _instances.MakeVertexArray(_meshes[i]);
    }
}

GlMeshDrawer::~GlMeshDrawer() {
    for (GlMesh& mesh : _meshes)
        ReleaseMesh(mesh);
    // These arrays share the meshes' buffers but are objects of their own, which ReleaseMesh does
    // not know about.
    glDeleteVertexArrays(5, _instancedVaos);
}

bool GlMeshDrawer::MakePart(const MeshRenderer& p_mesh, MeshPart& p_out) {
    const glm::mat4 model = p_mesh.GetTransform().LocalToWorldMatrix();
    const glm::mat3 linear(model);
    const float det = glm::determinant(linear);
    // The determinant is the volume scale: 0.01 on all axes gives about 1e-6 and passes, 1e-5
    // gives about 1e-15 and is rejected. Writing the test as a negation also rejects NaN, for
    // which the comparison is false. It must come before the inverse below, which divides by the
    // determinant.
    if (!(std::abs(det) >= 1e-12f))
        return false;  // flattened to nothing (or not a number)
    p_out.instance.model = model;
    // The inverse transpose keeps normals perpendicular under uneven scale: stretching x by 2
    // scales a normal's x by 0.5.
    p_out.instance.normalMatrix = glm::transpose(glm::inverse(linear));
    p_out.instance.color = p_mesh.color;
    const int primitive = static_cast<int>(p_mesh.primitive);
    // The primitive is kind / 2 and the mirroring is kind % 2: a mirrored cone is 2 * 2 + 1 = 5.
    // An out-of-range primitive is drawn as a box.
    p_out.kind = (primitive >= 0 && primitive < 5 ? primitive : 0) * 2 + (det < 0.0f ? 1 : 0);
    return true;
}

// Uniform values belong to a program, so the same four are set on both. The instanced program is
// left in use, which is why UsePerPart must precede DrawPart.
void GlMeshDrawer::SetFrame(const glm::mat4& p_viewProjection, const glm::vec3& p_toLight,
                            const glm::vec3& p_lightColor, const glm::vec3& p_ambient) {
    _perPart.Use();
    glUniformMatrix4fv(_perPartAt.viewProjection, 1, GL_FALSE, glm::value_ptr(p_viewProjection));
    glUniform3fv(_perPartAt.toLight, 1, glm::value_ptr(p_toLight));
    glUniform3fv(_perPartAt.lightColor, 1, glm::value_ptr(p_lightColor));
    glUniform3fv(_perPartAt.ambient, 1, glm::value_ptr(p_ambient));
    _instanced.Use();
    glUniformMatrix4fv(_instancedAt.viewProjection, 1, GL_FALSE, glm::value_ptr(p_viewProjection));
    glUniform3fv(_instancedAt.toLight, 1, glm::value_ptr(p_toLight));
    glUniform3fv(_instancedAt.lightColor, 1, glm::value_ptr(p_lightColor));
    glUniform3fv(_instancedAt.ambient, 1, glm::value_ptr(p_ambient));
}

// The front face is global GL state, so both draw methods set it anew before drawing.
void GlMeshDrawer::SetFrontFace(int p_kind) {
    // The camera's view flips handedness (our forward is +z, GL looks down -z), so outward
    // counter-clockwise faces arrive clockwise; a mirroring matrix flips them back.
    glFrontFace(p_kind % 2 == 0 ? GL_CW : GL_CCW);
}

void GlMeshDrawer::DrawPart(const MeshPart& p_part) {
    SetFrontFace(p_part.kind);
    glUniformMatrix4fv(_perPartAt.model, 1, GL_FALSE, glm::value_ptr(p_part.instance.model));
    glUniformMatrix3fv(_perPartAt.normalMatrix, 1, GL_FALSE,
                       glm::value_ptr(p_part.instance.normalMatrix));
    glUniform4fv(_perPartAt.color, 1, glm::value_ptr(p_part.instance.color));
    const GlMesh& mesh = _meshes[p_part.kind / 2];
    glBindVertexArray(mesh.vao);
    // With an index buffer in the vertex array, the null pointer means offset 0 in that buffer.
    glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
}

void GlMeshDrawer::DrawInstances(int p_kind, int p_first, int p_count) {
    if (p_count <= 0 || p_kind < 0 || p_kind >= kKinds)
        return;
    SetFrontFace(p_kind);
    const int primitive = p_kind / 2;
    glBindVertexArray(_instancedVaos[primitive]);
    // The offsets go into the bound vertex array and stay there from the last run, so they are set
    // after binding and before every draw. Kinds 6 and 7, plain and mirrored spheres, share one
    // array and differ in p_first and front face.
    _instances.PointAt(p_first);
    glDrawElementsInstanced(GL_TRIANGLES, _meshes[primitive].indexCount, GL_UNSIGNED_INT, nullptr,
                            p_count);
}

}  // namespace platform::gl
