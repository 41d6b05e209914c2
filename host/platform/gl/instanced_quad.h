#pragma once
#include <cstddef>

#include "host/platform/gl/gl_api.h"

namespace host {

// A unit quad (corners -1..1 at attribute 0) drawn once per instance from a buffer of
// per-instance data: what the shadow and sparkle passes both draw with. Create() leaves the
// vertex array and the instance buffer bound, so a pass then declares its own instance
// attributes (from attribute 1 on).
class InstancedQuad {
public:
    InstancedQuad() = default;
    InstancedQuad(const InstancedQuad&) = delete;
    InstancedQuad& operator=(const InstancedQuad&) = delete;
    ~InstancedQuad();

    void Create();
    GLuint VertexArray() const { return vertexArray; }
    GLuint InstanceBuffer() const { return instanceBuffer; }

    // The byte offset of a field in the instance record, as GL wants it.
    static const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

private:
    GLuint vertexArray = 0;
    GLuint cornerBuffer = 0;
    GLuint instanceBuffer = 0;
};

}  // namespace host
