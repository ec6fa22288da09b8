#pragma once
// The OpenGL API of the backend: desktop OpenGL 3.3 core through libepoxy, or WebGL 2 (OpenGL ES
// 3.0) in the browser. Shader sources carry no #version line: GLProgram puts kShaderHeader in
// front, so one source serves both.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine {

#ifdef __EMSCRIPTEN__
// GLSL ES has no default float precision in fragment shaders; highp everywhere keeps the
// stages' shared uniforms alike.
inline constexpr const char* kShaderHeader =
    "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
inline constexpr const char* kShaderHeader = "#version 330 core\n";
#endif

}  // namespace engine
