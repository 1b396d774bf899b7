#pragma once
// A linked vertex + fragment shader pair.
#include <string>

#include "platform/render/gl/GlApi.h"

namespace platform::gl {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles both stages (kShaderHeader is prepended); false and a logged error on failure.
    bool Build(const std::string& p_name, const char* p_vertex, const char* p_fragment);
    void Use() const { glUseProgram(_id); }
    // A uniform's location (-1 when the program has none by that name). It is a string look-up
    // in the driver: ask once after Build and keep the answer, never per draw.
    GLint Locate(const char* p_name) const { return glGetUniformLocation(_id, p_name); }
    bool IsValid() const { return _id != 0; }

private:
    GLuint _id = 0;
};

}  // namespace platform::gl
