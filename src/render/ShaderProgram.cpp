/*
 * Builds an OpenGL program from a vertex and a fragment source and sets its uniforms by name.
 * Files are read whole, given an optional prelude, then compiled and linked; the new program
 * replaces the old one only once linking has succeeded. A Shader owns its GL program and hands it
 * over when moved. Uniform locations are cached next to the program and have to be dropped
 * whenever it changes.
 */
#include "render/ShaderProgram.h"

#include "util/Log.h"
#include "util/Paths.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat4x4.hpp>

#include <fstream>
#include <iterator>
#include <utility>

namespace tevak2 {

namespace {

// Shader sources are small; anything bigger is not one of ours.
constexpr std::streamoff kMaxShaderFileBytes = 4 << 20;

// Binary mode keeps the measured size equal to the bytes read. A failed tellg gives -1 and is
// rejected together with sizes above 4194304 bytes; out is written only after these checks.
bool readShaderFile(const std::string& name, std::string& out)
{
    std::string path = paths::shaderPath(name);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        logError("cannot open shader file %s", path.c_str());
        return false;
    }
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size < 0 || size > kMaxShaderFileBytes) {
        logError("shader file too large %s", path.c_str());
        return false;
    }
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

} // namespace

Shader::~Shader()
{
    // An empty or moved-from Shader makes no GL call here; one that holds a program needs its
    // context to be current.
    if (program != 0)
        glDeleteProgram(program);
}

Shader::Shader(Shader&& other) noexcept
    : program(std::exchange(other.program, 0u)), locations(std::move(other.locations))
{
    // A moved-from map has unspecified contents, so it is cleared to keep old locations from
    // answering for program 0.
    other.locations.clear();
}

Shader& Shader::operator=(Shader&& other) noexcept
{
    // Without this test, self-assignment would delete the program it is about to keep.
    if (this != &other) {
        if (program != 0)
            glDeleteProgram(program);
        program = std::exchange(other.program, 0u);
        locations = std::move(other.locations);
        other.locations.clear();
    }
    return *this;
}

bool Shader::loadFromFiles(const std::string& vertexName, const std::string& fragmentName,
                           const std::string& prelude)
{
    std::string vertexSource;
    if (!readShaderFile(vertexName, vertexSource))
        return false;
    std::string fragmentSource;
    if (!readShaderFile(fragmentName, fragmentSource))
        return false;
    if (!prelude.empty()) {
        for (std::string* source : {&vertexSource, &fragmentSource}) {
            // GLSL wants #version ahead of other code, so the prelude goes in at the second line:
            // after "#version 330 core" and its newline that is position 18. The prelude should
            // end with a newline, or its last line runs into the source.
            const size_t eol = source->find('\n');
            source->insert(eol == std::string::npos ? source->size() : eol + 1, prelude);
        }
    }
    std::string label = vertexName + "/" + fragmentName;
    return loadFromSource(vertexSource, fragmentSource, label.c_str());
}

GLuint Shader::compile(GLenum type, const std::string& source, const char* label)
{
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    // The null length array makes GL read up to the terminating zero of the string.
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE)
        return shader;
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    logError("shader compile failed (%s, %s):\n%s", label, type == GL_VERTEX_SHADER ? "vert" : "frag", log);
    glDeleteShader(shader);
    return 0;
}

bool Shader::loadFromSource(const std::string& vertexSource, const std::string& fragmentSource, const char* label)
{
    // Both stages are compiled so that both can report their errors.
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, label);
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, label);
    // Deletes whichever stage did compile, so a half-failed load leaks no shader object.
    if (vs == 0 || fs == 0) {
        if (vs != 0)
            glDeleteShader(vs);
        if (fs != 0)
            glDeleteShader(fs);
        return false;
    }
    GLuint linked = glCreateProgram();
    glAttachShader(linked, vs);
    glAttachShader(linked, fs);
    glLinkProgram(linked);
    // Attached shaders are only marked for deletion here; GL frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(linked, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[2048] = {};
        glGetProgramInfoLog(linked, sizeof log, nullptr, log);
        logError("shader link failed (%s):\n%s", label, log);
        glDeleteProgram(linked);
        return false;
    }
    if (program != 0)
        glDeleteProgram(program);
    program = linked;
    // Locations belong to one linked program, and cached -1 entries may name uniforms that the new
    // one has.
    locations.clear();
    return true;
}

int32_t Shader::loc(const char* name)
{
    auto it = locations.find(std::string_view(name));
    if (it != locations.end())
        return it->second;
    // With no program loaded -1 is cached as well, until the next successful load clears the map.
    GLint where = program != 0 ? glGetUniformLocation(program, name) : -1;
    locations.emplace(std::string(name), where);
    return where;
}

void Shader::setInt(const char* name, int32_t value)
{
    // GL ignores a location of -1, so setting a uniform the program lacks has no effect.
    glUniform1i(loc(name), value);
}

void Shader::setFloat(const char* name, float value)
{
    glUniform1f(loc(name), value);
}

void Shader::setVec2(const char* name, const glm::vec2& value)
{
    glUniform2fv(loc(name), 1, glm::value_ptr(value));
}

void Shader::setVec3(const char* name, const glm::vec3& value)
{
    glUniform3fv(loc(name), 1, glm::value_ptr(value));
}

void Shader::setVec4(const char* name, const glm::vec4& value)
{
    glUniform4fv(loc(name), 1, glm::value_ptr(value));
}

void Shader::setMat4(const char* name, const glm::mat4& value)
{
    // No transpose is needed, as glm stores matrices by column like GL.
    glUniformMatrix4fv(loc(name), 1, GL_FALSE, glm::value_ptr(value));
}

} // namespace tevak2
