/*
 * Turns a glTF scene into one flat list of vertices and triangle indices. LoadModel walks the node
 * tree, multiplying transforms on the way down, and AddPrimitive appends each mesh part with its
 * positions already in the model's space, reading the buffers through AccessorReader. After
 * loading, nothing of the node structure remains. Problems found on the way are thrown as
 * exceptions, and LoadModel adds the path to them.
 */
#include "render/model.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>

#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>

#include "render/mat4.h"

namespace render {

namespace {

// Images are never needed; accept any without decoding it.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int,
               const unsigned char*, int, void*) {
    return true;
}

// Reads component `k` of element `i` of an accessor as a float, normalising integers.
class AccessorReader {
  public:
    // Keeps a reference and a pointer into `model`, which must outlive the reader unchanged. The
    // at() calls turn a bad index into an exception.
    AccessorReader(const tinygltf::Model& model, int index) : accessor_(model.accessors.at(index)) {
        const auto& view = model.bufferViews.at(accessor_.bufferView);
        data_ = model.buffers.at(view.buffer).data.data() + view.byteOffset + accessor_.byteOffset;
        // A view without a stride of its own counts as tightly packed; an invalid layout gives a
        // value that the check below rejects.
        stride_ = accessor_.ByteStride(view);
        components_ = tinygltf::GetNumComponentsInType(accessor_.type);
        if (stride_ <= 0 || components_ <= 0) throw std::runtime_error("bad accessor");
    }
    size_t count() const { return accessor_.count; }
    int components() const { return components_; }
    float Get(size_t i, int k) const {
        const unsigned char* p = data_ + i * stride_;
        switch (accessor_.componentType) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT: {
                float v;
                // The bytes may not be aligned for a float, so they are copied rather than read
                // through a cast pointer.
                std::memcpy(&v, p + k * 4, 4);
                return v;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                // A normalised byte maps 0 to 255 onto 0 to 1, so 51 becomes 0.2; otherwise 51
                // stays 51, as indices need.
                return accessor_.normalized ? p[k] / 255.0f : p[k];
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                uint16_t v;
                std::memcpy(&v, p + k * 2, 2);
                return accessor_.normalized ? v / 65535.0f : v;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                uint32_t v;
                std::memcpy(&v, p + k * 4, 4);
                return static_cast<float>(v);
            }
            default:
                throw std::runtime_error("unsupported accessor component type");
        }
    }

  private:
    const tinygltf::Accessor& accessor_;
    const unsigned char* data_ = nullptr;
    int stride_ = 0, components_ = 0;
};

Mat4 NodeMatrix(const tinygltf::Node& node) {
    Mat4 m;
    // A full matrix wins over separate parts. glTF stores it by columns, as Mat4 does, so the
    // elements are copied in order.
    if (node.matrix.size() == 16) {
        for (int i = 0; i < 16; ++i) m.m[i] = static_cast<float>(node.matrix[i]);
        return m;
    }
    engine::Vec3 t, s{1, 1, 1};
    engine::Quat q;
    if (node.translation.size() == 3)
        t = {float(node.translation[0]), float(node.translation[1]), float(node.translation[2])};
    if (node.scale.size() == 3)
        s = {float(node.scale[0]), float(node.scale[1]), float(node.scale[2])};
    if (node.rotation.size() == 4)
        q = {float(node.rotation[3]), float(node.rotation[0]), float(node.rotation[1]),
             float(node.rotation[2])};  // glTF keeps w last
    return Mat4::Trs(t, q, s);
}

void AddPrimitive(const tinygltf::Model& model, const tinygltf::Primitive& primitive,
                  const Mat4& transform, MeshData& out) {
    // The mode is -1 when it was not set, which counts as triangles. Points, lines, strips and
    // fans are skipped without an error, as are primitives without positions.
    if (primitive.mode != TINYGLTF_MODE_TRIANGLES && primitive.mode != -1) return;
    auto position = primitive.attributes.find("POSITION");
    if (position == primitive.attributes.end()) return;
    AccessorReader points(model, position->second);
    auto colorIt = primitive.attributes.find("COLOR_0");
    std::optional<AccessorReader> colors;
    if (colorIt != primitive.attributes.end()) colors.emplace(model, colorIt->second);
    // Taken before any vertex is appended, because a primitive's indices count from its own first
    // vertex. With 8 vertices already in `out`, its index 2 becomes 10.
    auto base = static_cast<uint32_t>(out.VertexCount());
    for (size_t i = 0; i < points.count(); ++i) {
        engine::Vec3 p =
            transform.TransformPoint({points.Get(i, 0), points.Get(i, 1), points.Get(i, 2)});
        // Only red, green and blue are stored, so an alpha in the file is not read.
        engine::Color c =
            colors ? engine::Color{colors->Get(i, 0), colors->Get(i, 1), colors->Get(i, 2), 1}
                   : engine::Color{};
        out.vertices.insert(out.vertices.end(), {p.x, p.y, p.z, c.r, c.g, c.b});
    }
    size_t count = points.count();
    std::vector<uint32_t> order;
    if (primitive.indices >= 0) {
        AccessorReader indices(model, primitive.indices);
        for (size_t i = 0; i < indices.count(); ++i)
            order.push_back(static_cast<uint32_t>(indices.Get(i, 0)));
    } else {
        // Without an index list, the vertices in file order form the triangles.
        for (size_t i = 0; i < count; ++i) order.push_back(static_cast<uint32_t>(i));
    }
    // Drops an incomplete last triangle: 8 indices become 6.
    order.resize(order.size() / 3 * 3);
    for (uint32_t i : order) {
        // Checked before `base` is added, against this primitive's own count; a later check
        // against the whole mesh could let an index reach another primitive's vertices.
        if (i >= count) throw std::runtime_error("index out of range");
        out.indices.push_back(base + i);
    }
}

}  // namespace

// The index is not checked and must be below VertexCount().
engine::Vec3 MeshData::Position(uint32_t index) const {
    const float* v = &vertices[static_cast<size_t>(index) * kFloatsPerVertex];
    return {v[0], v[1], v[2]};
}

// Appends three vertices of its own for each triangle, sharing none, so neighbours can differ in
// colour. The order of a, b and c is kept, since it decides which way the face looks.
void MeshData::AddTriangle(engine::Vec3 a, engine::Vec3 b, engine::Vec3 c, engine::Color color) {
    for (engine::Vec3 p : {a, b, c}) {
        indices.push_back(static_cast<uint32_t>(VertexCount()));
        vertices.insert(vertices.end(), {p.x, p.y, p.z, color.r, color.g, color.b});
    }
}

// For a mesh without vertices the starting values come back, with the low corner above the high
// one.
std::pair<engine::Vec3, engine::Vec3> MeshData::Bounds() const {
    constexpr float kFar = std::numeric_limits<float>::max();
    engine::Vec3 low{kFar, kFar, kFar}, high{-kFar, -kFar, -kFar};
    for (size_t i = 0; i < vertices.size(); i += kFloatsPerVertex) {
        low = {std::min(low.x, vertices[i]), std::min(low.y, vertices[i + 1]),
               std::min(low.z, vertices[i + 2])};
        high = {std::max(high.x, vertices[i]), std::max(high.y, vertices[i + 1]),
                std::max(high.z, vertices[i + 2])};
    }
    return {low, high};
}

MeshData LoadModel(const std::string& path) {
    tinygltf::TinyGLTF loader;
    // Lets a file with embedded images load although no decoder is built in.
    loader.SetImageLoader(SkipImage, nullptr);
    tinygltf::Model model;
    std::string error, warning;
    // The comparison is case-sensitive, and a path with another ending is read as JSON text.
    bool binary = path.size() > 4 && path.compare(path.size() - 4, 4, ".glb") == 0;
    bool ok = binary ? loader.LoadBinaryFromFile(&model, &error, &warning, path)
                     : loader.LoadASCIIFromFile(&model, &error, &warning, path);
    if (!ok) throw std::runtime_error("cannot read the model " + path + ": " + error);
    MeshData out;
    try {
        // A std::function because the lambda calls itself. A mesh used by several nodes is added
        // once for each, with that node's transform.
        std::function<void(int, const Mat4&)> visit = [&](int index, const Mat4& parent) {
            const tinygltf::Node& node = model.nodes.at(index);
            Mat4 transform = parent * NodeMatrix(node);
            if (node.mesh >= 0)
                for (const auto& primitive : model.meshes.at(node.mesh).primitives)
                    AddPrimitive(model, primitive, transform, out);
            for (int child : node.children) visit(child, transform);
        };
        // Without a default scene the first is taken; a file with no scenes at all ends at the
        // check for triangles below.
        int scene = model.defaultScene >= 0 ? model.defaultScene : 0;
        if (!model.scenes.empty())
            for (int root : model.scenes.at(scene).nodes) visit(root, Mat4{});
    } catch (const std::exception& e) {
        throw std::runtime_error("cannot read the model " + path + ": " + e.what());
    }
    if (out.indices.empty()) throw std::runtime_error("the model " + path + " has no triangles");
    return out;
}

}  // namespace render
