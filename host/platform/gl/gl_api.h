#pragma once
// Host-internal: the one place the renderer's sources get their OpenGL declarations from.
// Mesa (and every desktop libGL we target) exports the core 3.3 entry points directly; a
// browser build swaps this for <GLES3/gl3.h>.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
