/*
 * Streams per-instance data to the GPU and connects it to mesh vertex arrays. MakeVertexArray is
 * called once per mesh, Upload replaces the data, and PointAt then selects where a run begins
 * before it is drawn. Upload keeps the same buffer name even when the store grows, so vertex
 * arrays made earlier remain valid.
 */
#include "platform/render/gl/GlInstanceBuffer.h"

#include <algorithm>
#include <cstddef>

namespace platform::gl {
namespace {

// A matrix attribute takes one location per column, so the bases follow from 3 + 4 = 7 and 7 + 3 =
// 10.
constexpr GLuint kModelAt = 3;
constexpr GLuint kNormalMatrixAt = 7;
constexpr GLuint kColorAt = 10;

static_assert(sizeof(GlInstance) == (16 + 9 + 4) * sizeof(float),
              "the instance attributes assume tightly packed floats");

}  // namespace

GlInstanceBuffer::GlInstanceBuffer() {
    glGenBuffers(1, &_buffer);
}

GlInstanceBuffer::~GlInstanceBuffer() {
    if (_buffer)
        glDeleteBuffers(1, &_buffer);
}

void GlInstanceBuffer::Upload(const std::vector<GlInstance>& p_instances) {
    const auto bytes = static_cast<GLsizeiptr>(p_instances.size() * sizeof(GlInstance));
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    // Growth at least doubles, so a slowly rising count rarely resizes. An instance is 116 bytes:
    // going from 10 to 11 needs 1276 bytes and raises the capacity from 1160 to 2320.
    if (bytes > _capacity)
        _capacity = std::max(bytes, _capacity * 2);
    // A fresh store each frame, so the driver need not wait for last frame's draws to finish
    // with the old one.
    glBufferData(GL_ARRAY_BUFFER, _capacity, nullptr, GL_STREAM_DRAW);
    if (bytes > 0)
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, p_instances.data());
}

GLuint GlInstanceBuffer::MakeVertexArray(const GlMesh& p_mesh) const {
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, p_mesh.vbo);
    PointVertexAttributes();
    // The index buffer binding is stored in the vertex array, so this must happen while vao is
    // bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, p_mesh.ibo);
    for (GLuint a = kModelAt; a <= kColorAt; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    PointAt(0);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return vao;
}

// The offset is in bytes: for p_first = 2 the base is 232, and the colour, 100 bytes into an
// instance, starts at 332. A negative p_first counts as 0.
void GlInstanceBuffer::PointAt(int p_first) const {
    const auto base = static_cast<std::size_t>(std::max(0, p_first)) * sizeof(GlInstance);
    const auto at = [base](std::size_t p_offset) {
        return reinterpret_cast<const void*>(base + p_offset);
    };
    constexpr GLsizei stride = sizeof(GlInstance);
    // glVertexAttribPointer records whichever buffer is bound here, so this binding has to precede
    // the calls below.
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    for (GLuint c = 0; c < 4; ++c) {
        glVertexAttribPointer(kModelAt + c, 4, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(GlInstance, model) + c * sizeof(glm::vec4)));
    }
    for (GLuint c = 0; c < 3; ++c) {
        glVertexAttribPointer(kNormalMatrixAt + c, 3, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(GlInstance, normalMatrix) + c * sizeof(glm::vec3)));
    }
    glVertexAttribPointer(kColorAt, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(GlInstance, color)));
}

}  // namespace platform::gl
