/*
 * Moves a mesh into GL buffers that are written once and drawn many times, and frees them again.
 * UploadMesh records the vertex layout in a vertex array through PointVertexAttributes, which can
 * also be applied to other vertex arrays over the same vertices.
 */
#include "platform/render/gl/GlMesh.h"

#include <cstddef>

namespace platform::gl {

GlMesh UploadMesh(const std::vector<GlVertex>& p_vertices,
                  const std::vector<std::uint32_t>& p_indices) {
    GlMesh mesh;
    glGenVertexArrays(1, &mesh.vao);
    glGenBuffers(1, &mesh.vbo);
    glGenBuffers(1, &mesh.ibo);
    // Bound before the buffers, so that the index buffer and the attribute pointers are recorded
    // in this vertex array.
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(p_vertices.size() * sizeof(GlVertex)),
                 p_vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(p_indices.size() * sizeof(std::uint32_t)),
                 p_indices.data(), GL_STATIC_DRAW);
    PointVertexAttributes();
    // Unbinding keeps later index buffer bindings from altering this mesh.
    glBindVertexArray(0);
    mesh.indexCount = static_cast<GLsizei>(p_indices.size());
    return mesh;
}

// With 4-byte floats the stride is 32 bytes, and the attributes start at 0, 12 and 24.
void PointVertexAttributes() {
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(GlVertex),
                          reinterpret_cast<void*>(offsetof(GlVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(GlVertex),
                          reinterpret_cast<void*>(offsetof(GlVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(GlVertex),
                          reinterpret_cast<void*>(offsetof(GlVertex, uv)));
}

void ReleaseMesh(GlMesh& p_mesh) {
    if (p_mesh.vao)
        glDeleteVertexArrays(1, &p_mesh.vao);
    if (p_mesh.vbo)
        glDeleteBuffers(1, &p_mesh.vbo);
    if (p_mesh.ibo)
        glDeleteBuffers(1, &p_mesh.ibo);
    // Zeroed names make a second release do nothing.
    p_mesh = {};
}

}  // namespace platform::gl
