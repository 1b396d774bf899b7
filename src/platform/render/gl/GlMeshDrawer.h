#pragma once
// Draws the lit primitives (box, cylinder, cone, sphere, quad) in one of two ways: a draw call
// per part with its matrices and colour as uniforms, or instanced, one call for a whole run of
// parts of one kind with their matrices and colours read from the instance buffer. Both paths
// do the same arithmetic on the same inputs, so they draw the same pixels. Needs a current GL
// context for its whole life.
#include <glm/glm.hpp>

#include "platform/render/MeshRenderer.h"
#include "platform/render/gl/GlApi.h"
#include "platform/render/gl/GlInstanceBuffer.h"
#include "platform/render/gl/GlMesh.h"
#include "platform/render/gl/GlProgram.h"

namespace platform::gl {

// The frame's drawing inputs of one mesh renderer.
struct MeshPart {
    GlInstance instance;
    // Primitive and winding: a mirroring world matrix turns the faces' winding over, and the
    // winding is fixed per draw call, so only parts of one kind can share a call.
    int kind = 0;
};

class GlMeshDrawer {
public:
    static constexpr int kKinds = 10;  // five primitives, each as is and mirrored

    explicit GlMeshDrawer(const GlInstanceBuffer& p_instances);
    ~GlMeshDrawer();
    GlMeshDrawer(const GlMeshDrawer&) = delete;
    GlMeshDrawer& operator=(const GlMeshDrawer&) = delete;

    // False when a shader did not build (logged).
    bool IsReady() const { return _ready; }

    // The part's world matrix, normal matrix, colour and kind; false when its scale flattens
    // it to nothing, and it is not drawn.
    static bool MakePart(const MeshRenderer& p_mesh, MeshPart& p_out);

    // The camera and the light for the frame's parts, on both paths.
    void SetFrame(const glm::mat4& p_viewProjection, const glm::vec3& p_toLight,
                  const glm::vec3& p_lightColor, const glm::vec3& p_ambient);

    // One part, one draw call. UsePerPart first (and again after other programs ran).
    void UsePerPart() const { _perPart.Use(); }
    void DrawPart(const MeshPart& p_part);

    // Instances [p_first, p_first + p_count) of the uploaded buffer, all of kind p_kind, in one
    // call. UseInstanced first.
    void UseInstanced() const { _instanced.Use(); }
    void DrawInstances(int p_kind, int p_first, int p_count);

private:
    struct PerPartUniforms {
        GLint viewProjection = -1, model = -1, normalMatrix = -1, color = -1;
        GLint toLight = -1, lightColor = -1, ambient = -1;
    };
    struct SharedUniforms {
        GLint viewProjection = -1, toLight = -1, lightColor = -1, ambient = -1;
    };

    static void SetFrontFace(int p_kind);

    const GlInstanceBuffer& _instances;
    bool _ready = false;
    GlProgram _perPart;
    GlProgram _instanced;
    PerPartUniforms _perPartAt;
    SharedUniforms _instancedAt;
    GlMesh _meshes[5];              // per primitive, for the per-part path
    GLuint _instancedVaos[5] = {};  // the same buffers plus the instance attributes
};

}  // namespace platform::gl
