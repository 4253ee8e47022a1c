/*
 * Finds the nearest collider a ray meets. Raycast walks the node tree through CastInto, which asks
 * each enabled collider for its distance and keeps the smallest in `best`.
 */
#include "engine/physics.h"

#include <algorithm>
#include <cmath>

#include "engine/node.h"

namespace engine {

// Narrows the stretch [tmin, tmax] of the ray that lies between the box's two planes on each axis;
// an empty stretch is a miss. For a unit box at the origin and a ray from z -5 along +z, the z
// planes give 4.5 and 5.5, so the result is 4.5.
std::optional<float> BoxCollider::Intersect(const Ray& ray) const {
    Vec3 scale = node().WorldScale();
    Vec3 c = node().WorldPosition() + center.Scaled(scale);
    Vec3 half = size.Scaled(scale) * 0.5f;
    // A negative scale makes `half` negative; fabs keeps lo below hi.
    float lo[3] = {c.x - std::fabs(half.x), c.y - std::fabs(half.y), c.z - std::fabs(half.z)};
    float hi[3] = {c.x + std::fabs(half.x), c.y + std::fabs(half.y), c.z + std::fabs(half.z)};
    float o[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
    float d[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
    // Starting at 0 rules out a box behind the origin and gives distance 0 for a ray that starts
    // inside.
    float tmin = 0, tmax = INFINITY;
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to these planes never crosses them, so only its origin counts, and the
        // division by almost zero is avoided.
        if (std::fabs(d[axis]) < 1e-9f) {
            if (o[axis] < lo[axis] || o[axis] > hi[axis]) return std::nullopt;
            continue;
        }
        float t1 = (lo[axis] - o[axis]) / d[axis], t2 = (hi[axis] - o[axis]) / d[axis];
        tmin = std::max(tmin, std::min(t1, t2));
        tmax = std::min(tmax, std::max(t1, t2));
        if (tmin > tmax) return std::nullopt;
    }
    return tmin;
}

void BoxCollider::Describe(FieldSet<BoxCollider>& f) {
    f.Optional("center", &BoxCollider::center);
    f.Editor("size", &BoxCollider::size);
}

std::optional<float> SphereCollider::Intersect(const Ray& ray) const {
    Vec3 scale = node().WorldScale();
    // A sphere stays a sphere under uneven scale: the largest axis sets the radius.
    float r = radius * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    Vec3 c = node().WorldPosition() + center.Scaled(scale);
    Vec3 oc = ray.origin - c;
    float b = oc.Dot(ray.direction);
    // The quadratic leaves out the direction's squared length, so ray.direction must have length
    // 1. With radius 0.5 and a centre 5 ahead, b is -5, disc is 0.25 and the near hit is 5 - 0.5 =
    // 4.5.
    float disc = b * b - (oc.Dot(oc) - r * r);
    if (disc < 0) return std::nullopt;
    float root = std::sqrt(disc);
    float t = -b - root;
    // A negative near root with a positive far one means the ray starts inside, which returns 0
    // below; both negative means the sphere is behind.
    if (t < 0) t = -b + root;
    if (t < 0) return std::nullopt;
    return std::max(0.0f, -b - root);
}

void SphereCollider::Describe(FieldSet<SphereCollider>& f) {
    f.Optional("center", &SphereCollider::center);
    f.Editor("radius", &SphereCollider::radius);
}

namespace {
void CastInto(Node& node, const Ray& ray, float maxDistance, uint32_t mask,
              std::optional<RaycastHit>& best) {
    // Cuts off the whole subtree, whereas a layer outside the mask skips only this node's own
    // colliders.
    if (!node.ActiveInHierarchy() || node.destroyed()) return;
    if (mask & (1u << (node.layer & 31))) {
        for (auto& component : node.components()) {
            auto* collider = dynamic_cast<Collider*>(component.get());
            if (!collider || !collider->enabled) continue;
            auto t = collider->Intersect(ray);
            // The strict comparison lets the collider found first in tree order win a tie.
            if (t && *t <= maxDistance && (!best || *t < best->distance))
                best = RaycastHit{collider, *t, ray.origin + ray.direction * *t};
        }
    }
    for (auto& child : node.children()) CastInto(*child, ray, maxDistance, mask, best);
}
}  // namespace

std::optional<RaycastHit> Raycast(Node& root, const Ray& ray, float maxDistance,
                                  uint32_t layerMask) {
    std::optional<RaycastHit> best;
    CastInto(root, ray, maxDistance, layerMask, best);
    return best;
}

}  // namespace engine
