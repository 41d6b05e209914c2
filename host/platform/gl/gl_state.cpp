/*
 * Keeps a copy of GL state and makes a driver call when the wanted value differs from the copy.
 * The setters share one pattern: Changes compares and counts, then the copy is updated and GL is
 * called. Unknown values are ones that a caller's value should not equal, so the first call after
 * Forget goes through. Code that calls GL directly must call Forget before the setters can be
 * relied on again.
 */
#include "host/platform/gl/gl_state.h"

namespace host {
namespace {

// The order here gives the index into `enabled`, so the list must hold exactly kCapabilities
// entries.
constexpr GLenum kCapabilityList[] = {GL_BLEND, GL_DEPTH_TEST, GL_CULL_FACE, GL_POLYGON_OFFSET_FILL,
                                      GL_SCISSOR_TEST};

GLint Integer(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

}  // namespace

// A fresh object has each value unknown through its member initialisers, so a new cached field
// needs an initialiser that means unknown. The counts survive because a frame may forget state
// several times and still be counted as one.
void GlState::Forget() {
    const Counts kept = counts;
    *this = GlState{};
    counts = kept;
}

int GlState::CapabilityIndex(GLenum capability) {
    for (int i = 0; i < kCapabilities; ++i) {
        if (kCapabilityList[i] == capability) {
            return i;
        }
    }
    return -1;
}

bool GlState::Changes(bool differs) {
    if (!differs) {
        counts.stateSaved += 1;
        return false;
    }
    counts.calls += 1;
    counts.stateCalls += 1;
    return true;
}

// Unknown is -1, which differs from both 0 and 1, so the first request is made either way. A
// capability outside the list has no copy to compare with: its call is made each time and counted
// by hand.
void GlState::Enable(GLenum capability, bool on) {
    const int index = CapabilityIndex(capability);
    const std::int8_t wanted = on ? 1 : 0;
    if (index >= 0 && !Changes(enabled[static_cast<std::size_t>(index)] != wanted)) {
        return;
    }
    if (index >= 0) {
        enabled[static_cast<std::size_t>(index)] = wanted;
    } else {
        counts.calls += 1;
        counts.stateCalls += 1;
    }
    on ? glEnable(capability) : glDisable(capability);
}

void GlState::BlendFunc(GLenum source, GLenum destination) {
    if (Changes(blendSource != source || blendDestination != destination)) {
        blendSource = source;
        blendDestination = destination;
        glBlendFunc(source, destination);
    }
}

void GlState::DepthFunc(GLenum function) {
    if (Changes(depthFunction != function)) {
        depthFunction = function;
        glDepthFunc(function);
    }
}

// The mask also governs glClear, so it must be on before a depth clear.
void GlState::DepthMask(bool on) {
    if (Changes(depthMask != (on ? 1 : 0))) {
        depthMask = on ? 1 : 0;
        glDepthMask(on ? GL_TRUE : GL_FALSE);
    }
}

void GlState::ColorMask(bool on) {
    if (Changes(colorMask != (on ? 1 : 0))) {
        colorMask = on ? 1 : 0;
        const GLboolean value = on ? GL_TRUE : GL_FALSE;
        glColorMask(value, value, value, value);
    }
}

void GlState::FrontFace(GLenum winding) {
    if (Changes(frontFace != winding)) {
        frontFace = winding;
        glFrontFace(winding);
    }
}

void GlState::PolygonOffset(float factor, float units) {
    if (Changes(polygonOffset != glm::vec2(factor, units))) {
        polygonOffset = glm::vec2(factor, units);
        glPolygonOffset(factor, units);
    }
}

// Zero is a real request, to unbind, so unknown is all ones here and for the other object names.
void GlState::UseProgram(GLuint id) {
    if (Changes(program != id)) {
        program = id;
        glUseProgram(id);
    }
}

void GlState::BindVertexArray(GLuint id) {
    if (Changes(vertexArray != id)) {
        vertexArray = id;
        glBindVertexArray(id);
    }
}

// This binding is not part of a vertex array, so switching vertex arrays leaves the copy right.
void GlState::BindArrayBuffer(GLuint id) {
    if (Changes(arrayBuffer != id)) {
        arrayBuffer = id;
        glBindBuffer(GL_ARRAY_BUFFER, id);
    }
}

void GlState::BindTexture(int unit, GLuint texture) {
    const auto slot = static_cast<std::size_t>(unit);
    if (unit < 0 || unit >= kTextureUnits) {
        return;
    }
    // When the texture is already on its unit, the active unit is left as it was, so a caller
    // cannot count on `unit` being active afterwards.
    if (!Changes(textures[slot] != texture)) {
        return;
    }
    // Changes has counted the bind; choosing the unit is a second call. Binding a new texture on
    // unit 1 while unit 0 is active therefore counts two.
    if (activeUnit != unit) {
        counts.calls += 1;
        counts.stateCalls += 1;
        activeUnit = unit;
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    }
    textures[slot] = texture;
    glBindTexture(GL_TEXTURE_2D, texture);
}

// GL_FRAMEBUFFER sets the draw and the read target together.
void GlState::BindFramebuffer(GLuint id) {
    if (Changes(framebuffer != id)) {
        framebuffer = id;
        glBindFramebuffer(GL_FRAMEBUFFER, id);
    }
}

void GlState::Viewport(glm::ivec4 area) {
    if (Changes(viewport != area)) {
        viewport = area;
        glViewport(area.x, area.y, area.z, area.w);
    }
}

void GlState::ClearColor(glm::vec4 color) {
    if (Changes(clearColor != color)) {
        clearColor = color;
        glClearColor(color.r, color.g, color.b, color.a);
    }
}

bool GlState::Agrees(const char** what) const {
    // Returns false so that each check can report its name and leave in one statement; a null
    // `what` is allowed.
    const auto differs = [what](const char* name) {
        if (what) {
            *what = name;
        }
        return false;
    };
    for (int i = 0; i < kCapabilities; ++i) {
        const std::int8_t cached = enabled[static_cast<std::size_t>(i)];
        // Unknown values are passed over, here and below, since there is nothing to compare. Each
        // query may make the driver catch up.
        if (cached >= 0 && (glIsEnabled(kCapabilityList[i]) == GL_TRUE) != (cached == 1)) {
            return differs("an enabled capability");
        }
    }
    // glBlendFunc gives colour and alpha the same factors, so reading the colour pair is enough.
    if (blendSource != 0 && (static_cast<GLenum>(Integer(GL_BLEND_SRC_RGB)) != blendSource ||
                             static_cast<GLenum>(Integer(GL_BLEND_DST_RGB)) != blendDestination)) {
        return differs("the blend function");
    }
    if (depthFunction != 0 && static_cast<GLenum>(Integer(GL_DEPTH_FUNC)) != depthFunction) {
        return differs("the depth function");
    }
    if (depthMask >= 0 && (Integer(GL_DEPTH_WRITEMASK) != 0) != (depthMask == 1)) {
        return differs("the depth mask");
    }
    if (frontFace != 0 && static_cast<GLenum>(Integer(GL_FRONT_FACE)) != frontFace) {
        return differs("the front face");
    }
    if (program != ~0u && static_cast<GLuint>(Integer(GL_CURRENT_PROGRAM)) != program) {
        return differs("the program");
    }
    if (vertexArray != ~0u &&
        static_cast<GLuint>(Integer(GL_VERTEX_ARRAY_BINDING)) != vertexArray) {
        return differs("the vertex array");
    }
    if (arrayBuffer != ~0u &&
        static_cast<GLuint>(Integer(GL_ARRAY_BUFFER_BINDING)) != arrayBuffer) {
        return differs("the array buffer");
    }
    if (activeUnit >= 0 &&
        Integer(GL_ACTIVE_TEXTURE) != static_cast<GLint>(GL_TEXTURE0) + activeUnit) {
        return differs("the active texture unit");
    }
    if (framebuffer != ~0u &&
        static_cast<GLuint>(Integer(GL_DRAW_FRAMEBUFFER_BINDING)) != framebuffer) {
        return differs("the framebuffer");
    }
    if (viewport.x >= 0) {
        GLint area[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_VIEWPORT, area);
        if (glm::ivec4(area[0], area[1], area[2], area[3]) != viewport) {
            return differs("the viewport");
        }
    }
    return true;
}

}  // namespace host
