/*
 * Checks model loading from two sides: a sweep over the JSON files under the content folder, and
 * one small glTF written on the spot with known numbers. The sweep first gathers mesh names into a
 * set, then loads each name's .glb and passes the mesh to a shared check of indices and colours.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/build_paths.h"
#include "render/model.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Recurses through objects and arrays, so a renderer is found at any depth, and the set folds
// repeated names into one load. A "type" or "mesh" value that is not a string makes the JSON
// library throw.
void CollectMeshNames(const nlohmann::json& j, std::set<std::string>& out) {
    if (j.is_object()) {
        if (j.value("type", "") == "MeshRenderer" && j.contains("mesh"))
            out.insert(j["mesh"].get<std::string>());
        for (auto& [key, value] : j.items()) CollectMeshNames(value, out);
    } else if (j.is_array()) {
        for (auto& value : j) CollectMeshNames(value, out);
    }
}

// A failed ASSERT here returns from this helper only, so the caller's loop still goes on to the
// next model.
void ExpectDrawable(const render::MeshData& mesh, const std::string& name) {
    // Zero indices would pass the multiple-of-three test below, so emptiness is checked first.
    ASSERT_GT(mesh.indices.size(), 0u) << name;
    ASSERT_EQ(mesh.indices.size() % 3, 0u) << name;
    for (uint32_t i : mesh.indices) ASSERT_LT(i, mesh.VertexCount()) << name;
    // Steps one vertex at a time; floats 3 to 5 of each are its colour, after the position.
    for (size_t i = 0; i < mesh.vertices.size(); i += render::MeshData::kFloatsPerVertex)
        for (int k = 3; k < 6; ++k)
            ASSERT_TRUE(mesh.vertices[i + k] >= 0 && mesh.vertices[i + k] <= 1) << name;
}

// Every model that content names is in the models folder and reads as coloured triangles.
TEST(ModelTest, EveryMeshTheContentNamesLoads) {
    std::set<std::string> names;
    for (auto& entry : fs::recursive_directory_iterator(engine::build_paths::ContentDir()))
        if (entry.path().extension() == ".json") {
            std::ifstream in(entry.path());
            CollectMeshNames(nlohmann::json::parse(in), names);
        }
    // Without this, a sweep that found no names would pass having loaded nothing.
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        std::string path =
            std::string(engine::build_paths::ContentDir()) + "/models/" + name + ".glb";
        ASSERT_TRUE(fs::exists(path)) << name << " is named by content but has no model";
        ExpectDrawable(render::LoadModel(path), name);
    }
}

// An authored .gltf: a node moves its mesh, a mesh without indices is drawn in order, one
// without COLOR_0 is white, and a missing file is reported by name.
TEST(ModelTest, AnAuthoredTextFileIsPlacedByItsNodeAndDefaultsToWhite) {
    testing_support::TempDir dir;
    // One triangle (0,0,0) (1,0,0) (0,0,1) as three float positions, base64-embedded.
    const char* gltf = R"({
      "asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
      "nodes": [{"mesh": 0, "translation": [5, 2, 0]}],
      "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}],
      "buffers": [{"byteLength": 36, "uri": "data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAAAAAAIA/"}],
      "bufferViews": [{"buffer": 0, "byteLength": 36}],
      "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3",
                     "min": [0, 0, 0], "max": [1, 0, 1]}]
    })";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before LoadModel reads it.
    std::ofstream(dir.File("one.gltf")) << gltf;
    render::MeshData mesh = render::LoadModel(dir.File("one.gltf"));
    ASSERT_EQ(mesh.indices, (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(mesh.Position(0), (engine::Vec3{5, 2, 0}));
    // The stored point (1,0,0) plus the node's translation (5,2,0) gives (6,2,0).
    EXPECT_EQ(mesh.Position(1), (engine::Vec3{6, 2, 0}));
    EXPECT_EQ(mesh.Position(2), (engine::Vec3{5, 2, 1}));
    for (int k = 3; k < 6; ++k) EXPECT_FLOAT_EQ(mesh.vertices[k], 1);
    try {
        render::LoadModel(dir.File("missing.glb"));
        // Reached only when nothing was thrown; an exception not derived from runtime_error
        // escapes the catch and also fails the test.
        FAIL() << "a missing model must throw";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("missing.glb"), std::string::npos) << e.what();
    }
}

}  // namespace
