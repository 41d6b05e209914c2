#include "host/platform/gl/shader_program.h"

#include <cstring>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

namespace host {
namespace {

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    if (length <= 1) {
        return "(no log)";
    }
    std::vector<char> log(static_cast<std::size_t>(length));
    if (isProgram) {
        glGetProgramInfoLog(object, length, nullptr, log.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, log.data());
    }
    return std::string(log.data());
}

GLuint Compile(GLenum stage, const std::string& source, std::string* log) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) {
        return shader;
    }
    *log = InfoLog(shader, false);
    glDeleteShader(shader);
    return 0;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    if (program) {
        glDeleteProgram(program);
    }
}

bool ShaderProgram::Build(const std::string& name, const std::string& versionLine,
                          const std::string& vertexBody, const std::string& fragmentBody,
                          std::string* error) {
    auto fail = [&](const std::string& what, const std::string& log) {
        if (error) {
            *error = "shader '" + name + "': " + what + ": " + log;
        }
        return false;
    };
    std::string log;
    const GLuint vertex = Compile(GL_VERTEX_SHADER, versionLine + vertexBody, &log);
    if (!vertex) {
        return fail("vertex stage does not compile", log);
    }
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, versionLine + fragmentBody, &log);
    if (!fragment) {
        glDeleteShader(vertex);
        return fail("fragment stage does not compile", log);
    }
    const GLuint linked = glCreateProgram();
    glAttachShader(linked, vertex);
    glAttachShader(linked, fragment);
    glLinkProgram(linked);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(linked, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        log = InfoLog(linked, true);
        glDeleteProgram(linked);
        return fail("does not link", log);
    }
    if (program) {
        glDeleteProgram(program);
    }
    program = linked;
    uniforms.clear();
    return true;
}

ShaderProgram::UniformSlot& ShaderProgram::Find(const char* uniformName) {
    const auto found = uniforms.find(uniformName);
    if (found != uniforms.end()) {
        return found->second;
    }
    UniformSlot uniform;
    uniform.location = glGetUniformLocation(program, uniformName);
    return uniforms.emplace(uniformName, uniform).first->second;
}

GLint ShaderProgram::Uniform(const char* uniformName) {
    return Find(uniformName).location;
}

bool ShaderProgram::Differs(GlState& gl, UniformSlot& uniform, const float* value,
                            std::size_t count) {
    if (uniform.location < 0 ||
        (uniform.known && std::memcmp(uniform.value.data(), value, count * sizeof(float)) == 0)) {
        return false;
    }
    std::memcpy(uniform.value.data(), value, count * sizeof(float));
    uniform.known = true;
    gl.Called();
    return true;
}

void ShaderProgram::Set(GlState& gl, const char* uniformName, int value) {
    UniformSlot& uniform = Find(uniformName);
    const auto asFloat = static_cast<float>(value);
    if (Differs(gl, uniform, &asFloat, 1)) {
        glUniform1i(uniform.location, value);
    }
}

void ShaderProgram::Set(GlState& gl, const char* uniformName, float value) {
    UniformSlot& uniform = Find(uniformName);
    if (Differs(gl, uniform, &value, 1)) {
        glUniform1f(uniform.location, value);
    }
}

void ShaderProgram::Set(GlState& gl, const char* uniformName, glm::vec2 value) {
    UniformSlot& uniform = Find(uniformName);
    if (Differs(gl, uniform, glm::value_ptr(value), 2)) {
        glUniform2fv(uniform.location, 1, glm::value_ptr(value));
    }
}

void ShaderProgram::Set(GlState& gl, const char* uniformName, glm::vec3 value) {
    UniformSlot& uniform = Find(uniformName);
    if (Differs(gl, uniform, glm::value_ptr(value), 3)) {
        glUniform3fv(uniform.location, 1, glm::value_ptr(value));
    }
}

void ShaderProgram::Set(GlState& gl, const char* uniformName, glm::vec4 value) {
    UniformSlot& uniform = Find(uniformName);
    if (Differs(gl, uniform, glm::value_ptr(value), 4)) {
        glUniform4fv(uniform.location, 1, glm::value_ptr(value));
    }
}

void ShaderProgram::Set(GlState& gl, const char* uniformName, const glm::mat4& value) {
    UniformSlot& uniform = Find(uniformName);
    if (Differs(gl, uniform, glm::value_ptr(value), 16)) {
        glUniformMatrix4fv(uniform.location, 1, GL_FALSE, glm::value_ptr(value));
    }
}

}  // namespace host
