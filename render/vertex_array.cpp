/*
 * Describes two float attributes packed side by side in one buffer and hands both new GL names to
 * the caller, who fills and deletes them.
 */
#include "render/vertex_array.h"

#include <cstdint>

namespace render {

void MakeVertexArray(GLuint& vao, GLuint& vbo, int first, int second) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    // For 3 and 2 floats: stride 20 bytes, attribute 1 at byte 12.
    auto stride = static_cast<GLsizei>((first + second) * sizeof(float));
    glVertexAttribPointer(0, first, GL_FLOAT, GL_FALSE, stride, nullptr);
    glVertexAttribPointer(1, second, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(static_cast<uintptr_t>(first) * sizeof(float)));
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
}

}  // namespace render
