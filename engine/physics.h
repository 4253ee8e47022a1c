#pragma once
#include <cstdint>
#include <optional>

#include "engine/component.h"
#include "engine/field_set.h"
#include "engine/math.h"

namespace engine {

// Layers 0..31; a mask has bit n set for layer n. The "Ignore Raycast" layer 2 is left out
// of the default mask, as ray casts "against every layer that takes ray casts" expect.
constexpr uint32_t kDefaultRaycastLayers = ~(1u << 2);

class Collider : public Component {
  public:
    Vec3 center;
    // Distance along `ray` to the collider's surface, if the ray meets it.
    virtual std::optional<float> Intersect(const Ray& ray) const = 0;
};

// An axis-aligned box around the node's world position, scaled by the node.
class BoxCollider : public Collider {
  public:
    Vec3 size{1, 1, 1};
    std::optional<float> Intersect(const Ray& ray) const override;
    static void Describe(FieldSet<BoxCollider>& f);
};

class SphereCollider : public Collider {
  public:
    float radius = 0.5f;
    std::optional<float> Intersect(const Ray& ray) const override;
    static void Describe(FieldSet<SphereCollider>& f);
};

struct RaycastHit {
    Collider* collider = nullptr;
    float distance = 0;
    Vec3 point;
};

// The nearest collider on an active node of the tree under `root` hit by `ray` within
// `maxDistance`, on a layer in `layerMask`.
std::optional<RaycastHit> Raycast(Node& root, const Ray& ray, float maxDistance,
                                  uint32_t layerMask);

}  // namespace engine
