#pragma once
// The frame's per-instance data in one GL buffer: a world matrix, a normal matrix and a colour
// per drawn thing, read by instanced draws at attribute locations 3-6 (the model matrix's
// columns), 7-9 (the normal matrix's) and 10 (the colour): 11 of the 16 attributes GLES 3.0
// promises.
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/gl/GlApi.h"
#include "platform/render/gl/GlMesh.h"

namespace platform::gl {

struct GlInstance {
    glm::mat4 model;
    glm::mat3 normalMatrix;  // inverse transpose of the model's linear part (meshes only)
    glm::vec4 color;
};

class GlInstanceBuffer {
public:
    GlInstanceBuffer();
    ~GlInstanceBuffer();
    GlInstanceBuffer(const GlInstanceBuffer&) = delete;
    GlInstanceBuffer& operator=(const GlInstanceBuffer&) = delete;

    // Replaces the buffer's contents with the frame's instances.
    void Upload(const std::vector<GlInstance>& p_instances);
    // A new vertex array over the mesh's vertices and indices plus this buffer's instance
    // attributes, advancing once per instance. The caller deletes it.
    GLuint MakeVertexArray(const GlMesh& p_mesh) const;
    // On the bound vertex array: the instance attributes start at instance p_first. GLES 3.0
    // has no base instance, so each run of instances is pointed at instead.
    void PointAt(int p_first) const;

private:
    GLuint _buffer = 0;
    GLsizeiptr _capacity = 0;  // bytes
};

}  // namespace platform::gl
