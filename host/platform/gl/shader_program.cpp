/*
 * Compiles and links a vertex and fragment pair into one GL program and caches its uniform
 * locations by name. Build puts the version line in front of both bodies, compiles each stage and
 * links them, deleting its temporary objects on every failure path. The object owns the program,
 * and Uniform is meaningful only after a successful Build.
 */
#include "host/platform/gl/shader_program.h"

#include <vector>

namespace host {
namespace {

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    // The reported length counts the terminating null, so 1 means an empty log.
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

// Returns 0 on failure, with the shader deleted and the reason in log, which must not be null.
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
    // Attached shaders are only marked for deletion here; GL frees them together with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(linked, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        log = InfoLog(linked, true);
        glDeleteProgram(linked);
        return fail("does not link", log);
    }
    // The old program is replaced only after the new one links, so a failed rebuild leaves it
    // usable.
    if (program) {
        glDeleteProgram(program);
    }
    program = linked;
    // Cached locations belong to the old program.
    uniforms.clear();
    return true;
}

GLint ShaderProgram::Uniform(const char* uniformName) {
    const auto found = uniforms.find(uniformName);
    if (found != uniforms.end()) {
        return found->second;
    }
    const GLint location = glGetUniformLocation(program, uniformName);
    // A location of -1 for an unknown name is cached as well; GL ignores uniform writes to it.
    uniforms.emplace(uniformName, location);
    return location;
}

}  // namespace host
