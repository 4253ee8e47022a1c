/*
 * Compiles a vertex and a fragment shader, links them and owns the resulting program until
 * destruction, with a current OpenGL context needed throughout. A failure at either stage ends in
 * an exception.
 */
#include "render/gl_program.h"

#include <stdexcept>
#include <vector>

namespace render {

namespace {
GLuint Compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        std::vector<char> log(4096);
        // The log has to be read before the shader is deleted; what exceeds the buffer is cut off.
        glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
        glDeleteShader(shader);
        throw std::runtime_error(std::string("shader does not compile: ") + log.data());
    }
    return shader;
}
}  // namespace

GlProgram::GlProgram(const char* vertexSource, const char* fragmentSource) {
    GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    id_ = glCreateProgram();
    glAttachShader(id_, vertex);
    glAttachShader(id_, fragment);
    glLinkProgram(id_);
    // A shader still attached is only marked here and goes away together with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) throw std::runtime_error("shader program does not link");
}

GlProgram::~GlProgram() {
    glDeleteProgram(id_);
}

}  // namespace render
