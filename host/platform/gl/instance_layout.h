#pragma once
// Host-internal (includes GL). Where the mesh program finds an instance's place and tint, which
// every path that feeds it (instances, merged still things, figures) must agree on.
#include <glm/glm.hpp>

#include "host/platform/gl/gl_api.h"

namespace host {

constexpr GLuint kModelAttribute = 3;  // four columns: 3..6
constexpr GLuint kTintAttribute = 7;

// A mirroring transform (a negative scale) turns every triangle's winding over on screen.
inline bool Mirrors(const glm::mat4& transform) {
    return glm::determinant(glm::mat3(transform)) < 0.0f;
}

}  // namespace host
