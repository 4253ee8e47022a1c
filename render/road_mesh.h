#pragma once
#include <vector>

#include "engine/math.h"
#include "render/model.h"

namespace render {

// The road surface along driving lanes given as point lists on the ground: asphalt a little
// wider than a truck over a light kerb, round joins at every point, and a dashed centre line
// where two lanes run side by side in opposite directions.
MeshData BuildRoadMesh(const std::vector<std::vector<engine::Vec3>>& lanes);

}  // namespace render
