#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window/GlFramebuffer.h"
#include "platform/window/GlMeshCache.h"
#include "platform/window/GlProgram.h"
#include "platform/window/WindowHost.h"

namespace cardrive::platform {

class World;
class Camera;
class MeshRenderer;
class LineRenderer;
struct QualityLevel;

// Draws the 3D side of a world with OpenGL: every camera that renders into a named texture
// first (the minimap), then the screen cameras by depth into `target`. The current quality
// level decides shadows, multisampling and the resolution the scene is drawn at.
// Every renderer's sub-mesh outside the view is skipped; the rest are drawn instanced, one
// call for all copies of a sub-mesh that share a material, so a town of repeated pieces costs
// a call per piece and material rather than per object.
class GlSceneRenderer {
  public:
    GlSceneRenderer();
    ~GlSceneRenderer();

    bool Init(std::string& error);
    void Draw(World& world, GlFramebuffer& target);

    // The GL texture a camera with this target texture name draws into; 0 when none did.
    unsigned NamedTexture(std::string_view name) const;
    const DrawStats& stats() const { return _stats; }

  private:
    struct Item;
    struct Line;
    // What a shader name means for drawing, worked out once per name.
    struct ShaderLook {
        std::string shader;
        std::string mainColor;  // the property its main colour is read from
        bool unlit = false;
        bool neon = false;
        bool contactShadow = false;
    };
    const ShaderLook& LookOf(std::string_view shader);
    void Collect(World& world);
    void DrawView(const Camera& camera, int width, int height, bool shadows);
    void DrawShadowMap(const Camera& camera, float aspect);
    void DrawSky(const glm::mat4& viewProj);
    // The opaque items inside `viewProj`, grouped and drawn instanced; depthOnly for shadows.
    void DrawOpaque(const glm::mat4& viewProj, const glm::vec3& eye, bool depthOnly);
    void SetMaterial(const Item& item);
    void DrawLines(const glm::mat4& viewProj, const glm::vec3& eye);
    void DrawGroundPatches(const glm::mat4& viewProj);
    void SetEnvironment(const GlProgram& program) const;
    // The finished picture onto the target through the edge-smoothing filter.
    void Smooth(GlFramebuffer& target);

    GlProgram _lit;
    GlProgram _depth;
    GlProgram _flat;
    GlProgram _sky;
    GlProgram _smooth;
    GlMeshCache _meshes;
    GlTextureCache _textures;
    GlFramebuffer _sceneMultisampled;
    GlFramebuffer _sceneResolved;
    GlFramebuffer _shadowMap;
    std::map<std::string, std::unique_ptr<GlFramebuffer>, std::less<>> _namedTextures;
    unsigned _dynamicVao = 0;
    unsigned _dynamicVbo = 0;
    unsigned _instanceVbo = 0;
    std::size_t _instanceCapacity = 0;
    std::vector<glm::mat4> _instances;
    std::vector<std::uint32_t> _visible;  // indices into _opaque, grouped for drawing
    struct Group {
        std::uint32_t start, end;  // in _visible
        float nearest;             // distance from the eye to its nearest item
        bool inShadowBox;          // some item reaches into the shadow box
    };
    glm::vec3 _shadowCentre{0.0f};
    float _shadowRadius = 0.0f;
    bool _shadowsOn = false;
    std::vector<Group> _groups;

    std::vector<Item> _opaque;
    std::vector<Item> _transparent;
    std::vector<Item> _glows;
    std::vector<Item> _contactShadows;
    std::vector<Line> _lines;
    std::vector<glm::vec3> _linePoints;  // every line's points in world space, one after another
    // Reused each frame so that a steady frame allocates nothing.
    std::vector<Camera*> _cameras;
    std::vector<float> _lineVertices;
    std::vector<ShaderLook> _shaderLooks;
    glm::vec3 _lightDirection{0.0f, -1.0f, 0.0f};
    glm::vec3 _lightColor{1.0f};
    bool _lightShadows = true;
    glm::mat4 _lightViewProj{1.0f};
    glm::vec3 _skyZenith{0.3f, 0.5f, 0.8f};
    glm::vec3 _skyHorizon{0.8f};
    glm::vec3 _ground{0.35f};
    float _ambient = 1.0f;
    float _fogDensity = 0.0f;
    float _exposure = 1.0f;
    DrawStats _stats;
};

}  // namespace cardrive::platform
