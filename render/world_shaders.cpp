/*
 * Holds the GLSL ES 3.00 sources of two programs: one that shades the world and one that records
 * its depth from the sun. Both place vertices with the same per-instance matrix, and the scene
 * program projects each point by the light matrix to compare it with the recorded depth. The
 * attribute locations and uniform names are a contract with WorldRenderer, so a change here needs
 * the same change there.
 */
#include "render/world_shaders.h"

namespace render {

// Attributes 0-1 come from the mesh; 3-6 (the model matrix) and 7 (the tint) per instance.
const char* const kSceneVertexShader = R"(#version 300 es
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 color;
layout(location = 3) in vec4 model0;
layout(location = 4) in vec4 model1;
layout(location = 5) in vec4 model2;
layout(location = 6) in vec4 model3;
layout(location = 7) in vec4 tint;
uniform mat4 viewProjection;
uniform mat4 lightMatrix;
out vec3 vColor;
out vec3 vWorld;
out vec3 vLight;
void main() {
    vec4 world = mat4(model0, model1, model2, model3) * vec4(position, 1.0);
    vColor = color * tint.rgb;
    vWorld = world.xyz;
    // The sun's view is orthographic, so its coordinates interpolate exactly.
    vLight = (lightMatrix * world).xyz;
    gl_Position = viewProjection * world;
})";

// Needs no normals in the mesh: screen-space derivatives of the world position span the triangle's
// plane, and their cross product is its normal. Faces turned from the sun skip the shadow lookup,
// and points outside the map count as sunlit. If three of the four taps are fully lit and one is
// dark, the sun term is multiplied by 0.75. Haze follows distance and stops at 0.9: with a range
// of 50 to 150, a point 100 away gets 0.5 * 0.9 = 0.45.
const char* const kSceneFragmentShader = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 vColor;
in vec3 vWorld;
in vec3 vLight;
uniform mat4 lightMatrix;
uniform vec3 sunDirection;
uniform vec3 sunColor;
uniform vec3 skyColor;
uniform vec3 bounceColor;
uniform vec3 hazeColor;
uniform vec3 cameraPosition;
uniform vec2 hazeRange;
uniform sampler2DShadow shadowMap;
uniform float shadowTexel;
uniform int shadowsOn;
out vec4 fragColor;
float Sunlit(vec3 n) {
    if (shadowsOn == 0) return 1.0;
    // A small push along the normal keeps lit faces from shadowing themselves.
    vec3 p = (vLight + mat3(lightMatrix) * (n * 0.06)) * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // Four filtered comparisons a texel and a half apart: each blends 2 x 2 texels, together
    // a soft edge about three texels wide.
    vec2 d = vec2(0.75 * shadowTexel);
    float sum = texture(shadowMap, vec3(p.xy + vec2(-d.x, -d.y), p.z)) +
                texture(shadowMap, vec3(p.xy + vec2(d.x, -d.y), p.z)) +
                texture(shadowMap, vec3(p.xy + vec2(-d.x, d.y), p.z)) +
                texture(shadowMap, vec3(p.xy + vec2(d.x, d.y), p.z));
    return sum * 0.25;
}
void main() {
    // Flat shading: the face's own normal, turned toward the camera that sees it.
    vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
    vec3 toCamera = cameraPosition - vWorld;
    if (dot(n, toCamera) < 0.0) n = -n;
    float sun = max(dot(n, sunDirection), 0.0);
    if (sun > 0.0) sun *= Sunlit(n);
    vec3 ambient = mix(bounceColor, skyColor, n.y * 0.5 + 0.5);
    vec3 lit = vColor * (ambient * 0.6 + sunColor * (0.7 * sun));
    float haze = smoothstep(hazeRange.x, hazeRange.y, length(toCamera)) * 0.9;
    fragColor = vec4(mix(lit, hazeColor, haze), 1.0);
})";

// Reads position and matrix at the scene shader's locations, so one vertex array serves both
// passes. Colour and tint are not needed for depth.
const char* const kDepthVertexShader = R"(#version 300 es
layout(location = 0) in vec3 position;
layout(location = 3) in vec4 model0;
layout(location = 4) in vec4 model1;
layout(location = 5) in vec4 model2;
layout(location = 6) in vec4 model3;
uniform mat4 lightMatrix;
void main() {
    gl_Position = lightMatrix * mat4(model0, model1, model2, model3) * vec4(position, 1.0);
})";

// The body is empty because the rasteriser writes the depth by itself, yet OpenGL ES needs a
// fragment shader to link the program.
const char* const kDepthFragmentShader = R"(#version 300 es
precision mediump float;
void main() {
})";

}  // namespace render
