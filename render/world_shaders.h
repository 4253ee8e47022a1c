#pragma once

namespace render {

// The lit scene: instanced meshes of flat-shaded vertex colours under a sun with a soft
// shadow map (four filtered taps), a sky/ground hemisphere and a haze toward the horizon.
extern const char* const kSceneVertexShader;
extern const char* const kSceneFragmentShader;
// Depth only, from the sun, for the shadow map.
extern const char* const kDepthVertexShader;
extern const char* const kDepthFragmentShader;

}  // namespace render
