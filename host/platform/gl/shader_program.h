#pragma once
// Host-internal (includes GL).
#include <string>
#include <unordered_map>

#include "host/platform/gl/gl_api.h"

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
    void Use() const { glUseProgram(program); }
    GLint Uniform(const char* uniformName);
    GLuint Id() const { return program; }

private:
    GLuint program = 0;
    std::unordered_map<std::string, GLint> uniforms;
};

}  // namespace host
