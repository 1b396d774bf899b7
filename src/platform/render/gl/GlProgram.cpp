/*
 * Compiles a vertex and a fragment shader, links them and keeps the program's id until the object
 * goes. Build works on local ids and sets _id only after a successful link, so a failed rebuild
 * leaves the earlier program in use. Failed steps are logged with the driver's message and their
 * GL objects deleted.
 */
#include "platform/render/gl/GlProgram.h"

#include <algorithm>
#include <vector>

#include "platform/Log.h"

namespace platform::gl {
namespace {

// The driver's message for a shader or program (the two GL calls differ only in name).
template <class GetParameter, class GetLog>
std::string InfoLog(GLuint p_id, GetParameter p_getParameter, GetLog p_getLog) {
    GLint length = 0;
    p_getParameter(p_id, GL_INFO_LOG_LENGTH, &length);
    // GL's length includes the closing null and is 0 when there is no message, so at least one
    // zeroed byte is kept and data() is then a valid empty string.
    std::vector<char> log(static_cast<size_t>(std::max(length, 1)), '\0');
    p_getLog(p_id, length, nullptr, log.data());
    return log.data();
}

GLuint Compile(const std::string& p_name, GLenum p_stage, const char* p_source) {
    const GLuint shader = glCreateShader(p_stage);
    const char* sources[] = {kShaderHeader, p_source};
    glShaderSource(shader, 2, sources, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        Log::Error("Shader " + p_name +
                   " failed to compile: " + InfoLog(shader, glGetShaderiv, glGetShaderInfoLog));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    if (_id)
        glDeleteProgram(_id);
}

bool GlProgram::Build(const std::string& p_name, const char* p_vertex, const char* p_fragment) {
    const GLuint vs = Compile(p_name, GL_VERTEX_SHADER, p_vertex);
    const GLuint fs = Compile(p_name, GL_FRAGMENT_SHADER, p_fragment);
    // Both stages are compiled before this test, so one failed build logs the errors of both.
    if (!vs || !fs) {
        if (vs)
            glDeleteShader(vs);
        if (fs)
            glDeleteShader(fs);
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // An attached shader is only marked for deletion here; GL frees it together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        Log::Error("Shader " + p_name +
                   " failed to link: " + InfoLog(program, glGetProgramiv, glGetProgramInfoLog));
        glDeleteProgram(program);
        return false;
    }
    // Uniform locations asked of the old program do not carry over to the new one.
    if (_id)
        glDeleteProgram(_id);
    _id = program;
    return true;
}

}  // namespace platform::gl
