#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/math.h"

namespace render {

// Indexed triangles ready for drawing: per vertex a position and a colour (6 floats), three
// indices a triangle. Faces are flat: the shader takes each face's normal from its winding.
struct MeshData {
    static constexpr int kFloatsPerVertex = 6;
    std::vector<float> vertices;
    std::vector<uint32_t> indices;

    size_t VertexCount() const { return vertices.size() / kFloatsPerVertex; }
    engine::Vec3 Position(uint32_t index) const;
    // The lowest and the highest corner of the box around every vertex.
    std::pair<engine::Vec3, engine::Vec3> Bounds() const;
    void AddTriangle(engine::Vec3 a, engine::Vec3 b, engine::Vec3 c, engine::Color color);
};

// Reads a glTF 2.0 file (.glb or .gltf): every triangle primitive of the default scene, placed
// by its nodes, with COLOR_0 (white without); normals in the file are not used, the look is
// flat. Throws std::runtime_error naming the file when it cannot be read.
MeshData LoadModel(const std::string& path);

}  // namespace render
