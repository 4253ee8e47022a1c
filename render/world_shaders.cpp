#include "render/world_shaders.h"

namespace render {

// Attributes 0-2 come from the mesh; 3-6 (the model matrix) and 7 (the tint) per instance.
const char* const kSceneVertexShader = R"(#version 300 es
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec3 color;
layout(location = 3) in vec4 model0;
layout(location = 4) in vec4 model1;
layout(location = 5) in vec4 model2;
layout(location = 6) in vec4 model3;
layout(location = 7) in vec4 tint;
uniform mat4 viewProjection;
uniform mat4 lightMatrix;
out vec3 vNormal;
out vec3 vColor;
out vec3 vWorld;
out vec4 vLight;
void main() {
    mat4 model = mat4(model0, model1, model2, model3);
    vec4 world = model * vec4(position, 1.0);
    vNormal = normalize(mat3(model) * normal);
    vColor = color * tint.rgb;
    vWorld = world.xyz;
    // A small push along the normal keeps lit faces from shadowing themselves.
    vLight = lightMatrix * vec4(world.xyz + vNormal * 0.06, 1.0);
    gl_Position = viewProjection * world;
})";

const char* const kSceneFragmentShader = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 vNormal;
in vec3 vColor;
in vec3 vWorld;
in vec4 vLight;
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
float Sunlit() {
    if (shadowsOn == 0) return 1.0;
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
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
    vec3 n = normalize(vNormal);
    float sun = max(dot(n, sunDirection), 0.0);
    if (sun > 0.0) sun *= Sunlit();
    vec3 ambient = mix(bounceColor, skyColor, n.y * 0.5 + 0.5);
    vec3 lit = vColor * (ambient * 0.6 + sunColor * (0.7 * sun));
    float haze = smoothstep(hazeRange.x, hazeRange.y, distance(vWorld, cameraPosition)) * 0.9;
    fragColor = vec4(mix(lit, hazeColor, haze), 1.0);
})";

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

const char* const kDepthFragmentShader = R"(#version 300 es
precision mediump float;
void main() {
})";

}  // namespace render
