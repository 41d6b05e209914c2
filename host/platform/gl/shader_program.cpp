/*
 * Compiles and links a vertex and fragment pair without blocking, then sends uniforms through a
 * copy kept on the processor side. Start fills the pending build and asks GL nothing about it;
 * Finish reads the verdicts, moves the linked program into use and rebuilds the uniform table. The
 * Set overloads go through Find for the slot and Differs for the comparison, so a repeated value
 * costs no GL call. GL must be current for all of it, the destructor included.
 */
#include "host/platform/gl/shader_program.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

namespace host {
namespace {

// Shaders and programs have separate query functions in GL, hence the flag. The reported length
// counts the terminating zero, so 1 means an empty log just as 0 means none.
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

// Leaves the compile status unread, because asking for it would make the driver finish the compile
// first. GL copies the source during glShaderSource, so the string may be a temporary.
GLuint StartCompile(GLenum stage, const std::string& source) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
}

bool Compiled(GLuint shader, std::string* log) {
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) {
        return true;
    }
    *log = InfoLog(shader, false);
    return false;
}

}  // namespace

// Also covers a build that was started and never finished; its objects are separate from the
// program in use.
ShaderProgram::~ShaderProgram() {
    Drop(pending);
    if (program) {
        glDeleteProgram(program);
    }
}

bool ShaderProgram::Build(const std::string& name, const std::string& versionLine,
                          const std::string& vertexBody, const std::string& fragmentBody,
                          std::string* error) {
    Start(name, versionLine, vertexBody, fragmentBody);
    return Finish(error);
}

// A second Start before Finish abandons the first build. The link is issued without checking the
// compiles: if a stage failed, the link fails too, and Finish finds the stage's own error first.
void ShaderProgram::Start(const std::string& name, const std::string& versionLine,
                          const std::string& vertexBody, const std::string& fragmentBody) {
    Drop(pending);
    pending.name = name;
    pending.vertex = StartCompile(GL_VERTEX_SHADER, versionLine + vertexBody);
    pending.fragment = StartCompile(GL_FRAGMENT_SHADER, versionLine + fragmentBody);
    pending.program = glCreateProgram();
    glAttachShader(pending.program, pending.vertex);
    glAttachShader(pending.program, pending.fragment);
    glLinkProgram(pending.program);
    // Signalled once the driver has taken the compile and link in hand.
    pending.fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    // Ready polls the fence without flushing, so the fence has to be pushed to the driver here or
    // it might never be seen as signalled.
    glFlush();
}

// Finish and a failed build both clear the fence through Drop, so afterwards this answers true
// again.
bool ShaderProgram::Ready() const {
    if (!pending.fence) {
        return true;
    }
    GLint status = GL_UNSIGNALED;
    glGetSynciv(static_cast<GLsync>(pending.fence), GL_SYNC_STATUS, 1, nullptr, &status);
    return status == GL_SIGNALED;
}

bool ShaderProgram::Finish(std::string* error) {
    // The message is put together before Drop, which clears the pending name. The program in use
    // and its uniform table stay untouched on every failure path.
    auto fail = [&](const std::string& what, const std::string& log) {
        if (error) {
            *error = "shader '" + pending.name + "': " + what + ": " + log;
        }
        Drop(pending);
        return false;
    };
    if (!pending.program) {
        return fail("was never started", "(no log)");
    }
    // Stages are checked before the link so that the message carries the compiler's log for the
    // broken stage, not the less telling link error it causes.
    std::string log;
    if (!Compiled(pending.vertex, &log)) {
        return fail("vertex stage does not compile", log);
    }
    if (!Compiled(pending.fragment, &log)) {
        return fail("fragment stage does not compile", log);
    }
    GLint ok = GL_FALSE;
    glGetProgramiv(pending.program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        return fail("does not link", InfoLog(pending.program, true));
    }
    const GLuint linked = pending.program;
    // Ownership moves to `linked`: with the pending id at zero, Drop frees the fence and shaders
    // but leaves the new program alive.
    pending.program = 0;
    Drop(pending);
    if (program) {
        glDeleteProgram(program);
    }
    program = linked;
    // Locations and remembered values belong to the old program. A freshly linked one starts with
    // its uniforms at their initial values, so keeping the old copy would make Differs hold back
    // values that were never sent to it.
    uniforms.clear();
    FindUniforms();
    return true;
}

void ShaderProgram::FindUniforms() {
    // Every active uniform's location now, while nothing is being drawn: asked for at its first
    // draw, each would wait behind the draws issued before it (a browser's GPU side answers in
    // order, and where the processor draws that is most of a frame).
    GLint count = 0;
    GLint longest = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    glGetProgramiv(program, GL_ACTIVE_UNIFORM_MAX_LENGTH, &longest);
    // The longest name includes its terminating zero. With no active uniforms it may be 0, and the
    // buffer still gets one byte.
    std::vector<char> name(static_cast<std::size_t>(std::max(longest, 1)));
    for (GLint i = 0; i < count; ++i) {
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program, static_cast<GLuint>(i), static_cast<GLsizei>(name.size()),
                           &length, &size, &type, name.data());
        std::string found(name.data(), static_cast<std::size_t>(std::max(length, 0)));
        // An array is listed as its first element; the renderer names the array itself.
        if (found.size() > 3 && found.compare(found.size() - 3, 3, "[0]") == 0) {
            found.resize(found.size() - 3);
        }
        UniformSlot uniform;
        uniform.location = glGetUniformLocation(program, found.c_str());
        uniforms.emplace(found, uniform);
    }
}

// Safe on a half-filled or empty build, since zero ids are skipped. Deleting a shader that is
// still attached just marks it, and it goes when its program does. The reset at the end keeps a
// second Drop from deleting anything twice.
void ShaderProgram::Drop(Pending& build) {
    if (build.fence) {
        glDeleteSync(static_cast<GLsync>(build.fence));
    }
    if (build.vertex) {
        glDeleteShader(build.vertex);
    }
    if (build.fragment) {
        glDeleteShader(build.fragment);
    }
    if (build.program) {
        glDeleteProgram(build.program);
    }
    build = Pending{};
}

// A name missing from the table is looked up once and stored even when GL answers -1, so a uniform
// the compiler removed is not asked for at every draw. The reference lasts until the next
// successful Finish clears the table.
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

// The slot stores floats, so the integer is converted for the comparison, while GL receives the
// integer itself.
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
