#pragma once

// One linked OpenGL program with a cache of its uniform locations. Used by the
// OpenGL back end only; main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include <glm/fwd.hpp>

namespace tevak2 {

class Shader {
public:
    Shader() = default;
    ~Shader();
    Shader(Shader&& other) noexcept;
    Shader& operator=(Shader&& other) noexcept;
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    // Reads both files from the shader folder; the label is "vert/frag". The
    // prelude goes after the first line of each (the #version line).
    bool loadFromFiles(const std::string& vertexName, const std::string& fragmentName,
                       const std::string& prelude = {});
    // On failure the previously installed program stays.
    bool loadFromSource(const std::string& vertexSource, const std::string& fragmentSource, const char* label);
    // One shader object of the GL type, or 0 after logging the driver's message.
    static unsigned int compile(unsigned int type, const std::string& source, const char* label);

    // -1 (cached too) for a name the program does not use.
    int32_t loc(const char* name);

    // The program must be current.
    void setInt(const char* name, int32_t value);
    void setFloat(const char* name, float value);
    void setVec2(const char* name, const glm::vec2& value);
    void setVec3(const char* name, const glm::vec3& value);
    void setVec4(const char* name, const glm::vec4& value);
    void setMat4(const char* name, const glm::mat4& value);

    // Looked up by the caller's text without building a string per uniform set.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    unsigned int program = 0; // GLuint; 0 while nothing is loaded
    std::unordered_map<std::string, int32_t, NameHash, std::equal_to<>> locations;
};

} // namespace tevak2
