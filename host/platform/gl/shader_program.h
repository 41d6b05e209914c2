#pragma once
// Host-internal (includes GL).
#include <array>
#include <glm/glm.hpp>
#include <string>
#include <unordered_map>

#include "host/platform/gl/gl_api.h"
#include "host/platform/gl/gl_state.h"

namespace host {

// A linked vertex + fragment program. Sources are bodies without a #version line: the
// version line is prepended here, so the same text builds as GLSL 330 core on desktop and as
// GLSL ES 3.00 in a browser.
class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    static const char* DesktopVersionLine() { return "#version 330 core\n"; }
    static const char* EsVersionLine() { return "#version 300 es\n"; }
    // The line for the context this build draws on.
    static const char* VersionLine() {
        return kGlesContext ? EsVersionLine() : DesktopVersionLine();
    }

    // `name` only labels the error messages.
    bool Build(const std::string& name, const std::string& versionLine,
               const std::string& vertexBody, const std::string& fragmentBody, std::string* error);
    // Build in two halves, for a caller that must not wait on the driver: Start hands the
    // sources over and returns, and the driver compiles them meanwhile (a browser's GPU process
    // does, on its own thread); Finish waits for the verdict, by then usually in. Build is Start
    // then Finish. Until Finish succeeds the program in use is the one built before, if any.
    void Start(const std::string& name, const std::string& versionLine,
               const std::string& vertexBody, const std::string& fragmentBody);
    bool Finish(std::string* error);
    // Whether the driver has taken a started build in hand, so that Finish would not wait on
    // it (asked without waiting). True when nothing is started.
    bool Ready() const;
    void Use(GlState& gl) const { gl.UseProgram(program); }
    GLint Uniform(const char* uniformName);
    // Set on this program, which must be in use; a value the program already holds is not
    // sent again.
    void Set(GlState& gl, const char* uniformName, int value);
    void Set(GlState& gl, const char* uniformName, float value);
    void Set(GlState& gl, const char* uniformName, glm::vec2 value);
    void Set(GlState& gl, const char* uniformName, glm::vec3 value);
    void Set(GlState& gl, const char* uniformName, glm::vec4 value);
    void Set(GlState& gl, const char* uniformName, const glm::mat4& value);
    GLuint Id() const { return program; }

private:
    GLuint program = 0;
    // A build started and not yet finished.
    struct Pending {
        std::string name;
        GLuint vertex = 0;
        GLuint fragment = 0;
        GLuint program = 0;
        void* fence = nullptr;  // GLsync
    };
    static void Drop(Pending& build);
    Pending pending;
    struct UniformSlot {
        GLint location = -1;
        bool known = false;
        std::array<float, 16> value{};
    };
    UniformSlot& Find(const char* uniformName);
    void FindUniforms();
    // True when `value` differs from what the uniform holds, which then becomes `value`.
    bool Differs(GlState& gl, UniformSlot& uniform, const float* value, std::size_t count);

    std::unordered_map<std::string, UniformSlot> uniforms;
};

}  // namespace host
