#pragma once
#include <GLES3/gl3.h>

#include <string>

namespace render {

// A compiled and linked shader program; throws with the compiler's log on failure.
class GlProgram {
  public:
    GlProgram(const char* vertexSource, const char* fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    GLuint id() const { return id_; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

  private:
    GLuint id_ = 0;
};

}  // namespace render
