#pragma once

#include <glm/glm.hpp>
#include <string>
#include <utility>
#include <vector>

namespace cardrive::platform {

// A linked vertex and fragment shader pair. Needs a current GL context; not copyable.
class GlProgram {
  public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; on failure keeps no program and names the stage with the driver log.
    bool Build(const char* name, const char* vertexSource, const char* fragmentSource,
               std::string& error);
    void Use() const;
    unsigned id() const { return _id; }

    void Set(const char* uniform, int value) const;
    void Set(const char* uniform, float value) const;
    void Set(const char* uniform, const glm::vec2& value) const;
    void Set(const char* uniform, const glm::vec3& value) const;
    void Set(const char* uniform, const glm::vec4& value) const;
    void Set(const char* uniform, const glm::mat4& value) const;

  private:
    int Location(const char* uniform) const;
    unsigned _id = 0;
    // Uniform locations by name, asked of the driver once each: a frame sets the same few
    // uniforms for every object it draws.
    mutable std::vector<std::pair<std::string, int>> _locations;
};

}  // namespace cardrive::platform
