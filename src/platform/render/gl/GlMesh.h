#pragma once
// A triangle mesh on the GPU: a vertex array over one vertex and one 32-bit index buffer, with
// positions at attribute 0, normals at 1 and texture coordinates at 2.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/gl/GlApi.h"

namespace platform::gl {

struct GlVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

struct GlMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
};

GlMesh UploadMesh(const std::vector<GlVertex>& p_vertices,
                  const std::vector<std::uint32_t>& p_indices);
// On the bound vertex array: positions, normals and texture coordinates from the bound
// GL_ARRAY_BUFFER, laid out as GlVertex.
void PointVertexAttributes();
// Deletes the GL objects and empties p_mesh.
void ReleaseMesh(GlMesh& p_mesh);

}  // namespace platform::gl
