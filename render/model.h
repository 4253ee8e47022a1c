#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/math.h"

namespace render {

// Triangles ready for drawing: per vertex position, flat normal and colour (9 floats), three
// vertices a triangle, no indices.
struct MeshData {
    static constexpr int kFloatsPerVertex = 9;
    std::vector<float> vertices;

    size_t VertexCount() const { return vertices.size() / kFloatsPerVertex; }
    // The lowest and the highest corner of the box around every vertex.
    std::pair<engine::Vec3, engine::Vec3> Bounds() const;
    void AddTriangle(engine::Vec3 a, engine::Vec3 b, engine::Vec3 c, engine::Color color);
};

// Reads a glTF 2.0 file (.glb or .gltf): every triangle primitive of the default scene, placed
// by its nodes, with COLOR_0 (white without) and flat normals made from the winding.
// Throws std::runtime_error naming the file when it cannot be read.
MeshData LoadModel(const std::string& path);

}  // namespace render
