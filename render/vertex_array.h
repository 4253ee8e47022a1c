#pragma once
#include <GLES3/gl3.h>

namespace render {

// A vertex array of two interleaved float attributes (0 and 1), left bound with its buffer.
void MakeVertexArray(GLuint& vao, GLuint& vbo, int first, int second);

}  // namespace render
