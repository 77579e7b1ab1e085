#pragma once

// Internal to the window back end: the GLSL sources of the scene renderer.
namespace cardrive::platform::shaders {

inline constexpr const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uNormalMatrix;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vLight;
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(uNormalMatrix) * aNormal;
    vLight = uLightViewProj * world;
    gl_Position = uViewProj * world;
}
)";

inline constexpr const char* kLitFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vLight;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uEye;
uniform int uUnlit;
uniform int uShadows;
uniform vec2 uShadowTexel;
uniform sampler2DShadow uShadowMap;
out vec4 fragColor;

float Shadow() {
    if (uShadows == 0) return 1.0;
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
    p.z -= 0.0015;
    float lit = 0.0;
    for (int x = -1; x <= 1; x += 2)
        for (int y = -1; y <= 1; y += 2)
            lit += texture(uShadowMap, vec3(p.xy + vec2(x, y) * uShadowTexel * 0.75, p.z));
    return lit * 0.25;
}

void main() {
    if (uUnlit == 1) {
        fragColor = vec4(uColor.rgb + uEmission, uColor.a);
        return;
    }
    vec3 n = normalize(vNormal);
    vec3 toEye = normalize(uEye - vWorld);
    if (dot(n, toEye) < 0.0) n = -n;  // two-sided: data meshes come with either winding
    vec3 toLight = -uLightDir;
    float shadow = Shadow();
    float diffuse = max(dot(n, toLight), 0.0) * shadow;
    vec3 ambient = mix(vec3(0.22, 0.21, 0.20), vec3(0.36, 0.40, 0.48), n.y * 0.5 + 0.5);
    float specular = pow(max(dot(n, normalize(toLight + toEye)), 0.0), 32.0) * 0.3 * shadow;
    vec3 color = uColor.rgb * (ambient + uLightColor * diffuse) + uLightColor * specular + uEmission;
    fragColor = vec4(color, uColor.a);
}
)";

inline constexpr const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// Flat-coloured geometry in world space: lines and the neon glow.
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

// uGlow 0: a solid colour. 1: a soft disc fading from its centre (local xy in -1..1), for
// additive light on the ground.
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
    float d = clamp(length(vLocal.xy), 0.0, 1.0);
    float a = (1.0 - d) * (1.0 - d);
    fragColor = vec4(uColor.rgb * a * uColor.a, 1.0);
}
)";

}  // namespace cardrive::platform::shaders
