/*
 * Compiles shader pairs into programs and sets their uniforms by name. Build must succeed first,
 * and Use must precede Set, because the uniform calls write to whichever program is current.
 */
#include "platform/window/GlProgram.h"

#include <cstring>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "platform/window/GlFunctions.h"

namespace cardrive::platform {

namespace {

// Returns 0 on failure, with the driver's message in log and the shader object already deleted.
unsigned Compile(GLenum stage, const char* source, std::string& log) {
    const unsigned shader = gl::CreateShader(stage);
    gl::ShaderSource(shader, 1, &source, nullptr);
    gl::CompileShader(shader);
    GLint ok = 0;
    gl::GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        gl::GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // At least one zeroed character, so the text is terminated even when the driver has no
        // log.
        std::vector<char> text(static_cast<std::size_t>(length > 1 ? length : 1));
        gl::GetShaderInfoLog(shader, length, nullptr, text.data());
        log = text.data();
        gl::DeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    if (_id) gl::DeleteProgram(_id);
}

bool GlProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource,
                      std::string& error) {
    std::string log;
    const unsigned vs = Compile(GL_VERTEX_SHADER, vertexSource, log);
    if (!vs) {
        error = std::string("shader '") + name + "': vertex stage: " + log;
        return false;
    }
    const unsigned fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, log);
    if (!fs) {
        gl::DeleteShader(vs);
        error = std::string("shader '") + name + "': fragment stage: " + log;
        return false;
    }
    const unsigned program = gl::CreateProgram();
    gl::AttachShader(program, vs);
    gl::AttachShader(program, fs);
    gl::LinkProgram(program);
    // Deleting an attached shader only marks it; it goes away with the program.
    gl::DeleteShader(vs);
    gl::DeleteShader(fs);
    GLint ok = 0;
    gl::GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char text[1024] = {};
        gl::GetProgramInfoLog(program, sizeof text, nullptr, text);
        gl::DeleteProgram(program);
        error = std::string("shader '") + name + "': link: " + text;
        return false;
    }
    // The former program is replaced only here, so a failed rebuild leaves it in use. Locations
    // belong to one linked program, hence the cleared cache.
    if (_id) gl::DeleteProgram(_id);
    _id = program;
    _locations.clear();
    return true;
}

void GlProgram::Use() const {
    gl::UseProgram(_id);
}

// Comparing with strcmp builds no string on a hit. A name the program lacks is cached as -1, which
// the glUniform calls silently ignore.
int GlProgram::Location(const char* uniform) const {
    for (const auto& [name, location] : _locations) {
        if (std::strcmp(name.c_str(), uniform) == 0) return location;
    }
    const int location = gl::GetUniformLocation(_id, uniform);
    _locations.emplace_back(uniform, location);
    return location;
}

void GlProgram::Set(const char* u, int v) const {
    gl::Uniform1i(Location(u), v);
}
void GlProgram::Set(const char* u, float v) const {
    gl::Uniform1f(Location(u), v);
}
void GlProgram::Set(const char* u, const glm::vec2& v) const {
    gl::Uniform2f(Location(u), v.x, v.y);
}
void GlProgram::Set(const char* u, const glm::vec3& v) const {
    gl::Uniform3f(Location(u), v.x, v.y, v.z);
}
void GlProgram::Set(const char* u, const glm::vec4& v) const {
    gl::Uniform4f(Location(u), v.x, v.y, v.z, v.w);
}
// GL_FALSE, no transposing: glm stores matrices by column, as OpenGL expects.
void GlProgram::Set(const char* u, const glm::mat4& v) const {
    gl::UniformMatrix4fv(Location(u), 1, GL_FALSE, glm::value_ptr(v));
}

}  // namespace cardrive::platform
