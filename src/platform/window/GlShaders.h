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

// The sky, the surroundings' light, fog and the tone curve, shared by the lit and sky shaders.
// Colours arrive as seen (sRGB) and are lit in linear light.
#define CARDRIVE_GLSL_ENVIRONMENT                                                          \
    "uniform vec3 uSkyZenith;\n"                                                           \
    "uniform vec3 uSkyHorizon;\n"                                                          \
    "uniform vec3 uGround;\n"                                                              \
    "uniform float uExposure;\n"                                                           \
    "vec3 Linear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }\n"                  \
    "vec3 Sky(vec3 d) {\n"                                                                 \
    "    float up = d.y;\n"                                                                \
    "    if (up >= 0.0) return mix(uSkyHorizon, uSkyZenith, pow(up, 0.55));\n"             \
    "    return mix(uSkyHorizon, uGround, clamp(pow(-up, 0.35) * 1.2, 0.0, 1.0));\n"       \
    "}\n"                                                                                  \
    "vec3 Display(vec3 c) {\n"                                                             \
    "    c *= uExposure;\n"                                                                \
    "    c = clamp((c * (2.51 * c + 0.03)) / (c * (2.43 * c + 0.59) + 0.14), 0.0, 1.0);\n" \
    "    return pow(c, vec3(1.0 / 2.2));\n"                                                \
    "}\n"

inline constexpr const char* kLitFragment =
    "#version 330 core\n"
    "in vec3 vWorld;\n"
    "in vec3 vNormal;\n"
    "in vec2 vUv;\n"
    "in vec4 vLight;\n" CARDRIVE_GLSL_ENVIRONMENT R"(
uniform vec4 uColor;
uniform vec3 uEmission;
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
uniform vec2 uShadowTexel;
uniform sampler2DShadow uShadowMap;
out vec4 fragColor;

float Shadow(float ndotl) {
    if (uShadows == 0) return 1.0;
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
    p.z -= 0.0008 + 0.0015 * (1.0 - ndotl);
    float lit = 0.0;
    for (int x = -1; x <= 1; x += 2)
        for (int y = -1; y <= 1; y += 2)
            lit += texture(uShadowMap, vec3(p.xy + vec2(x, y) * uShadowTexel * 0.9, p.z));
    return lit * 0.25;
}

void main() {
    vec4 base = vec4(Linear(uColor.rgb), uColor.a);
    if (uHasMap == 1) base *= texture(uBaseMap, vUv);
    if (uUnlit == 1) {
        fragColor = vec4(uColor.rgb, uColor.a);
        return;
    }
    vec3 n = normalize(vNormal);
    vec3 toEye = normalize(uEye - vWorld);
    if (dot(n, toEye) < 0.0) n = -n;  // surfaces drawn from both sides light from the eye's side
    vec3 toLight = -uLightDir;
    float ndotl = max(dot(n, toLight), 0.0);
    float ndotv = max(dot(n, toEye), 1e-3);
    float rough = clamp(uRoughness, 0.05, 1.0);
    float a = rough * rough;
    vec3 f0 = mix(vec3(0.04), base.rgb, uMetallic);

    // The sun: a GGX highlight with Schlick's Fresnel and Smith's visibility.
    vec3 h = normalize(toLight + toEye);
    float ndoth = max(dot(n, h), 0.0);
    float d = a * a / (3.14159 * pow(ndoth * ndoth * (a * a - 1.0) + 1.0, 2.0));
    float k = (rough + 1.0) * (rough + 1.0) / 8.0;
    float vis = 1.0 / ((ndotl * (1.0 - k) + k) * (ndotv * (1.0 - k) + k) * 4.0);
    vec3 f = f0 + (1.0 - f0) * pow(1.0 - max(dot(h, toEye), 0.0), 5.0);
    vec3 diffuseColor = base.rgb * (1.0 - uMetallic);
    float shadow = ndotl > 0.0 ? Shadow(ndotl) : 0.0;
    vec3 sun = (diffuseColor * (1.0 - f) + d * vis * f * 3.14159) * uLightColor * ndotl * shadow;

    // The surroundings: the sky above and the ground below light it, and it mirrors the sky,
    // blurred towards their average as it gets rougher.
    vec3 hemi = mix(uGround, mix(uSkyHorizon, uSkyZenith, 0.5), n.y * 0.5 + 0.5) * uAmbient;
    vec3 r = reflect(-toEye, n);
    vec3 env = mix(Sky(r) * uAmbient, hemi, rough * rough);
    vec3 fr = f0 + (max(vec3(1.0 - rough), f0) - f0) * pow(1.0 - ndotv, 5.0);
    float occlusion = mix(0.55, 1.0, shadow);
    vec3 color = sun + (diffuseColor * hemi * (1.0 - fr) + env * fr) * occlusion + Linear(uEmission);

    float dist = length(vWorld - uEye);
    float fog = 1.0 - exp(-pow(dist * uFogDensity, 2.0));
    color = mix(color, Sky(normalize(vec3(vWorld.x - uEye.x, 0.02, vWorld.z - uEye.z))), fog);
    // See-through surfaces grow more solid where they mirror more, at grazing angles.
    float coverage = clamp(base.a + dot(fr, vec3(0.333)) * (1.0 - base.a), 0.0, 1.0);
    fragColor = vec4(Display(color), coverage);
}
)";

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

}  // namespace cardrive::platform::shaders
