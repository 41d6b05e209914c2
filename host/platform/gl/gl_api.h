#pragma once
// Host-internal: the one place the renderer's sources get their OpenGL declarations from.
// Mesa (and every desktop libGL we target) exports the core 3.3 entry points directly; in a
// browser the same calls are WebGL2's, which OpenGL ES 3.0 describes. Code that needs what ES
// lacks (fences waited on, polygon modes) checks host::kGlesContext.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
#endif

namespace host {
#ifdef __EMSCRIPTEN__
inline constexpr bool kGlesContext = true;
#else
inline constexpr bool kGlesContext = false;
#endif
}  // namespace host
