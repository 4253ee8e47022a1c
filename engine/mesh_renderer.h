#pragma once
#include <string>

#include "engine/component.h"
#include "engine/field_set.h"
#include "engine/math.h"

namespace engine {

// Gives a node its look: a model from content/models by name, multiplied by `tint` and scaled
// on top of the node's own scale. The renderer draws every enabled one on an active node.
// `motion` asks for a drawn-only movement of the node and its subtree: "vehicle" bobs while
// it moves and turns smoothly where its heading jumps; "pop" swells briefly when it appears.
class MeshRenderer final : public Component {
  public:
    std::string mesh;
    Color tint;
    Vec3 scale{1, 1, 1};
    std::string motion;
    static void Describe(FieldSet<MeshRenderer>& f) {
        f.Editor("mesh", &MeshRenderer::mesh);
        f.Optional("tint", &MeshRenderer::tint);
        f.Optional("scale", &MeshRenderer::scale);
        f.Optional("motion", &MeshRenderer::motion);
    }
};

// Marks a node whose children are the points of a road, in driving order; the renderer lays a
// road surface along them once the scene has loaded. A road that trucks drive on from another
// one names it in `from` (its last point leads to this road's first), or the one it leads
// into in `to`, so that the surface between the two is laid too.
class RoadPath : public Component {
  public:
    Node* from = nullptr;
    Node* to = nullptr;
    static void Describe(FieldSet<RoadPath>& f) {
        f.Optional("from", &RoadPath::from);
        f.Optional("to", &RoadPath::to);
    }
};

}  // namespace engine
