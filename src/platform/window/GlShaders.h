/*
 * Supplies the GLSL 3.30 text for each drawing stage, from shaded meshes to the final filtered
 * picture. The lit stages shade in linear light and end in Display, which applies exposure, the
 * tone curve and a square root; the sky stages share that block, so fogged objects fade into
 * colours that match the backdrop. The smoothing stage copies or blends stored colours and applies
 * no curve, so brightness is converted once along that path. Uniforms and attribute slots are
 * bound by name and number at run time, so a rename here must be matched where they are set, and
 * "#version" must stay first in each fragment source, ahead of the shared block.
 */
#pragma once

// Internal to the window back end: the GLSL sources of the scene renderer.
namespace cardrive::platform::shaders {

// Objects are drawn instanced: each instance brings its model matrix as four attributes.
inline constexpr const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vLight;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = transpose(inverse(mat3(model))) * aNormal;
    vUv = aUv;
    vLight = uLightViewProj * world;
    gl_Position = uViewProj * world;
}
)";

// The sky, the surroundings' light and the tone curve, shared by the lit and sky shaders.
// Colours arrive in linear light (the renderer converts what authors wrote, as seen); the
// curves use square roots rather than powers, which cost far more on a software renderer.
#define CARDRIVE_GLSL_ENVIRONMENT                                                          \
    "uniform vec3 uSkyZenith;\n"                                                           \
    "uniform vec3 uSkyHorizon;\n"                                                          \
    "uniform vec3 uGround;\n"                                                              \
    "uniform float uExposure;\n"                                                           \
    "vec3 Sky(vec3 d) {\n"                                                                 \
    "    float up = d.y;\n"                                                                \
    "    if (up >= 0.0) return mix(uSkyHorizon, uSkyZenith, sqrt(up));\n"                  \
    "    return mix(uSkyHorizon, uGround, min(sqrt(sqrt(-up)) * 1.2, 1.0));\n"             \
    "}\n"                                                                                  \
    "vec3 Display(vec3 c) {\n"                                                             \
    "    c *= uExposure;\n"                                                                \
    "    c = clamp((c * (2.51 * c + 0.03)) / (c * (2.43 * c + 0.59) + 0.14), 0.0, 1.0);\n" \
    "    return sqrt(c);\n"                                                                \
    "}\n"

// Unlit colours leave early, skipping light, fog and Display. Shadow maps light-space -1..1 to
// 0..1 and treats points outside the map as lit; its bias grows from 0.0008 to 0.0023 as light
// grazes the surface, against self-shadowing. Surfaces facing away skip the lookup. The roughness
// floor of 0.05 keeps a2 above zero, without which the highlight could become 0/0. Fog uses
// squared distance: density 0.01 at distance 100 gives 1 - exp(-1), about 63% sky. The matte path
// leaves fr at 0.04, so alpha 0.2 becomes about 0.23. uShadowMap needs a depth texture with
// comparison enabled.
inline constexpr const char* kLitFragment =
    "#version 330 core\n"
    "in vec3 vWorld;\n"
    "in vec3 vNormal;\n"
    "in vec2 vUv;\n"
    "in vec4 vLight;\n" CARDRIVE_GLSL_ENVIRONMENT R"(
uniform vec4 uColor;       // as authored (sRGB), for unlit drawing
uniform vec4 uBaseLinear;  // the same in linear light
uniform vec3 uEmission;    // linear
uniform float uMetallic;
uniform float uRoughness;
uniform int uUnlit;
uniform int uHasMap;
uniform sampler2D uBaseMap;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uEye;
uniform float uFogDensity;
uniform float uAmbient;
uniform int uShadows;
uniform int uMatte;  // rough and not metal: lit without highlight or mirror, far cheaper
uniform vec2 uShadowTexel;
uniform sampler2DShadow uShadowMap;
out vec4 fragColor;

float Shadow(float ndotl) {
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
    p.z -= 0.0008 + 0.0015 * (1.0 - ndotl);
    // One filtered tap compares four texels, which softens the edge enough.
    return texture(uShadowMap, p);
}

void main() {
    if (uUnlit == 1) {
        fragColor = uColor;
        return;
    }
    vec4 base = uBaseLinear;
    if (uHasMap == 1) base *= texture(uBaseMap, vUv);
    vec3 n = normalize(vNormal);
    vec3 toEye = normalize(uEye - vWorld);
    if (dot(n, toEye) < 0.0) n = -n;  // surfaces drawn from both sides light from the eye's side
    vec3 toLight = -uLightDir;
    float ndotl = max(dot(n, toLight), 0.0);
    float ndotv = max(dot(n, toEye), 1e-3);
    vec3 diffuseColor = base.rgb * (1.0 - uMetallic);
    float shadow = 1.0;
    if (uShadows == 1) shadow = ndotl > 0.0 ? Shadow(ndotl) : 0.0;
    float occlusion = 0.55 + 0.45 * shadow;
    vec3 hemi = mix(uGround, mix(uSkyHorizon, uSkyZenith, 0.5), n.y * 0.5 + 0.5) * uAmbient;
    vec3 color;
    vec3 fr = vec3(0.04);
    if (uMatte == 1) {
        color = diffuseColor * (uLightColor * (ndotl * shadow) + hemi * occlusion) + uEmission;
    } else {
        float rough = clamp(uRoughness, 0.05, 1.0);
        float a2 = rough * rough * rough * rough;
        vec3 f0 = mix(vec3(0.04), base.rgb, uMetallic);

        // The sun: a GGX highlight with Schlick's Fresnel and Smith's visibility.
        vec3 h = normalize(toLight + toEye);
        float ndoth = max(dot(n, h), 0.0);
        float q = ndoth * ndoth * (a2 - 1.0) + 1.0;
        float d = a2 / (3.14159 * q * q);
        float k = (rough + 1.0) * (rough + 1.0) * 0.125;
        float vis = 0.25 / ((ndotl * (1.0 - k) + k) * (ndotv * (1.0 - k) + k));
        float m = 1.0 - max(dot(h, toEye), 0.0);
        float m2 = m * m;
        vec3 f = f0 + (1.0 - f0) * (m2 * m2 * m);
        vec3 sun = (diffuseColor * (1.0 - f) + d * vis * f * 3.14159) * uLightColor * (ndotl * shadow);

        // The surroundings: the sky above and the ground below light it, and it mirrors the sky,
        // blurred towards their average as it gets rougher.
        vec3 r = reflect(-toEye, n);
        vec3 env = mix(Sky(r) * uAmbient, hemi, rough * rough);
        float e = 1.0 - ndotv;
        float e2 = e * e;
        fr = f0 + (max(vec3(1.0 - rough), f0) - f0) * (e2 * e2 * e);
        color = sun + (diffuseColor * hemi * (1.0 - fr) + env * fr) * occlusion + uEmission;
    }

    if (uFogDensity > 0.0) {
        vec3 away = vWorld - uEye;
        float fd = dot(away, away) * uFogDensity * uFogDensity;
        color = mix(color, Sky(normalize(vec3(away.x, 0.02, away.z))), 1.0 - exp(-fd));
    }
    // See-through surfaces grow more solid where they mirror more, at grazing angles.
    float coverage = clamp(base.a + dot(fr, vec3(0.333)) * (1.0 - base.a), 0.0, 1.0);
    fragColor = vec4(Display(color), coverage);
}
)";

// The body is empty because depth comes from the rasterised position without any help from the
// fragment stage. No texture is read and nothing is discarded, so whole triangles are written even
// where a base map would be transparent. It declares no inputs, so it links with a vertex stage
// whatever that stage outputs. It writes no colour either, which leaves the contents of an
// attached colour buffer undefined unless colour writes are off.
inline constexpr const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// The sky behind everything: a gradient from the ground colour through the horizon to the
// zenith, by the direction through each pixel.
inline constexpr const char* kSkyVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uInverseViewProj;
out vec3 vDirection;
void main() {
    vec4 far = uInverseViewProj * vec4(aPos.xy, 1.0, 1.0);
    vec4 near = uInverseViewProj * vec4(aPos.xy, -1.0, 1.0);
    vDirection = far.xyz / far.w - near.xyz / near.w;
    gl_Position = vec4(aPos.xy, 1.0, 1.0);
}
)";

// The direction is normalised per pixel because the interpolated one is not of unit length, and
// Sky reads its y as a height from -1 to 1. A height of 0.25 gives sqrt 0.5, halfway from horizon
// to zenith; -0.0625 gives 0.5 * 1.2, so 60% ground, and the ground colour is full from about
// -0.48 down. The vertex stage puts the sky at depth 1.0, so a depth test against a buffer cleared
// to 1.0 must accept equal values or the sky vanishes.
inline constexpr const char* kSkyFragment =
    "#version 330 core\n"
    "in vec3 vDirection;\n" CARDRIVE_GLSL_ENVIRONMENT R"(
out vec4 fragColor;
void main() {
    fragColor = vec4(Display(Sky(normalize(vDirection))), 1.0);
}
)";

#undef CARDRIVE_GLSL_ENVIRONMENT

// Flat-coloured geometry in world space: lines, the neon glow and the contact shadow.
inline constexpr const char* kFlatVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aLocal;
uniform mat4 uViewProj;
out vec3 vLocal;
void main() {
    vLocal = aLocal;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// uGlow 0: a solid colour. 1: a soft patch fading from its centre (local xy in -1..1), for
// additive light on the ground. 2: the same patch as darkness, for a shadow under a car.
inline constexpr const char* kFlatFragment = R"(#version 330 core
in vec3 vLocal;
uniform vec4 uColor;
uniform int uGlow;
out vec4 fragColor;
void main() {
    if (uGlow == 0) {
        fragColor = uColor;
        return;
    }
    vec2 q = abs(vLocal.xy);
    float d = clamp(length(max(q - vec2(0.45), 0.0)) / 0.55, 0.0, 1.0);
    float a = (1.0 - d) * (1.0 - d);
    if (uGlow == 2) {
        fragColor = vec4(0.0, 0.0, 0.0, a * uColor.a);
        return;
    }
    fragColor = vec4(uColor.rgb * a * uColor.a, 1.0);
}
)";

// The finished picture onto the target: stair-stepped edges found by the brightness around
// each pixel are blended along their direction (fast approximate anti-aliasing).
inline constexpr const char* kSmoothVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
out vec2 vUv;
void main() {
    vUv = aPos.xy * 0.5 + 0.5;
    gl_Position = vec4(aPos.xy, 0.0, 1.0);
}
)";

inline constexpr const char* kSmoothFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uScene;
uniform vec2 uTexel;
uniform int uSmooth;
out vec4 fragColor;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    // Unfiltered reads of the pixel and its four diagonal neighbours find the edges.
    ivec2 last = textureSize(uScene, 0) - 1;
    ivec2 at = clamp(ivec2(vUv * vec2(last + 1)), ivec2(0), last);
    vec3 m = texelFetch(uScene, at, 0).rgb;
    if (uSmooth == 0) {
        fragColor = vec4(m, 1.0);
        return;
    }
    float nw = Luma(texelFetch(uScene, clamp(at + ivec2(-1, 1), ivec2(0), last), 0).rgb);
    float ne = Luma(texelFetch(uScene, clamp(at + ivec2(1, 1), ivec2(0), last), 0).rgb);
    float sw = Luma(texelFetch(uScene, clamp(at + ivec2(-1, -1), ivec2(0), last), 0).rgb);
    float se = Luma(texelFetch(uScene, clamp(at + ivec2(1, -1), ivec2(0), last), 0).rgb);
    float lm = Luma(m);
    float lo = min(lm, min(min(nw, ne), min(sw, se)));
    float hi = max(lm, max(max(nw, ne), max(sw, se)));
    if (hi - lo < max(0.06, hi * 0.12)) {
        fragColor = vec4(m, 1.0);  // no edge here
        return;
    }
    vec2 dir = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
    float reduce = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
    dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), vec2(-8.0), vec2(8.0)) * uTexel;
    vec3 a = 0.5 * (texture(uScene, vUv - dir * (1.0 / 6.0)).rgb +
                    texture(uScene, vUv + dir * (1.0 / 6.0)).rgb);
    vec3 b = a * 0.5 + 0.25 * (texture(uScene, vUv - dir * 0.5).rgb +
                               texture(uScene, vUv + dir * 0.5).rgb);
    float lb = Luma(b);
    fragColor = vec4((lb < lo || lb > hi) ? a : b, 1.0);
}
)";

}  // namespace cardrive::platform::shaders
