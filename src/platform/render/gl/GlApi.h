#pragma once
// The OpenGL entry points: OpenGL ES 3 on Android, desktop OpenGL 3.3 core elsewhere. Shaders
// are written in the subset both accept; kShaderHeader picks the version line.
#if defined(__ANDROID__)
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
#endif

namespace platform::gl {

#if defined(__ANDROID__)
inline constexpr const char* kShaderHeader = "#version 300 es\nprecision mediump float;\n";
#else
inline constexpr const char* kShaderHeader = "#version 330 core\n";
#endif

}  // namespace platform::gl
