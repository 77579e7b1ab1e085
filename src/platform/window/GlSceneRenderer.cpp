/*
 * Draws a world's frame into a target. Collect turns the world's renderers, lines and first light
 * into flat lists once; Draw then runs each enabled camera over those lists, first the cameras
 * with a target texture, then the ones for the screen. A screen camera may get a shadow map before
 * its view is drawn. The scene is drawn at its own resolution and finally resolved or smoothed
 * into the target. The passes share one dynamic buffer, one instance buffer and the OpenGL state,
 * so each puts back the depth writes, blending and culling it changed. Init must succeed before
 * Draw.
 */
#include "platform/window/GlSceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/window/GlFunctions.h"
#include "platform/window/GlShaders.h"

namespace cardrive::platform {

namespace {

// Side of the square shadow map in texels. It also sets the snapping step in DrawShadowMap and the
// uShadowTexel uniform.
constexpr int kShadowMapSize = 1024;
// How far ahead of the camera shadows reach; the shadow box is fitted around that part of
// the view, so the car and what is around it always have them.
constexpr float kShadowDistance = 45.0f;

glm::vec4 ToVec(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}

// Colours as authored (as seen) to linear light, and back in the shaders, with gamma 2: a
// square root there is far cheaper than a power on a software renderer.
glm::vec3 Linear(glm::vec3 c) {
    // Squaring would turn a negative channel positive, so it is cut to 0 first. A channel of 0.5
    // becomes 0.25.
    c = glm::max(c, glm::vec3(0.0f));
    return c * c;
}

glm::vec3 Linear(const Color& c) {
    return Linear(glm::vec3(c.r, c.g, c.b));
}

// The six planes of a view's volume (normals inwards), for testing spheres against it.
struct Frustum {
    glm::vec4 planes[6];
    // A point is inside when each clip coordinate lies between -w and w, so each plane is the
    // matrix's last row plus or minus another row. glm indexes columns, so the transpose makes the
    // rows reachable as t[0] to t[3].
    explicit Frustum(const glm::mat4& m) {
        const glm::mat4 t = glm::transpose(m);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
        // With unit normals the dot product in Sees is a distance in world units and can be
        // compared with a radius.
        for (glm::vec4& p : planes) p /= glm::length(glm::vec3(p));
    }
    // Rejects a sphere only when it lies wholly behind one plane: at distance -2 a radius of 3 is
    // kept, at -4 it is dropped. A sphere near a corner of the volume may pass though it is
    // outside, which costs a draw but never loses a visible object.
    bool Sees(const glm::vec3& centre, float radius) const {
        for (const glm::vec4& p : planes) {
            if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
        }
        return true;
    }
};

}  // namespace

// One run of a mesh with its material flattened into plain values, so the passes need not ask the
// world again. The mesh, map and batch pointers are borrowed, and the lists are refilled at each
// Draw.
struct GlSceneRenderer::Item {
    const Mesh* mesh = nullptr;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    const void* batch = nullptr;  // items of one mesh run with the same batch draw together
    glm::mat4 model{1.0f};
    glm::vec3 centre{0.0f};  // bounds in world space
    float radius = 0.0f;
    glm::vec4 color{1.0f};
    glm::vec3 emission{0.0f};
    float metallic = 0.0f;
    float roughness = 0.5f;
    const Texture* baseMap = nullptr;
    bool unlit = false;
    bool castShadows = true;
    bool oneSided = false;
    float depth = 0.0f;  // distance to the eye, for sorting the transparent ones
};

// Refers to its points by index, not by pointer, because _linePoints may reallocate while Collect
// is still adding lines.
struct GlSceneRenderer::Line {
    std::size_t first = 0;  // the line's points in _linePoints
    std::size_t count = 0;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    glm::vec4 color{1.0f};
};

GlSceneRenderer::GlSceneRenderer() = default;

// The ids are 0 when Init never ran or stopped at a shader, and then there is nothing to delete.
// Otherwise the context must still be current.
GlSceneRenderer::~GlSceneRenderer() {
    if (_dynamicVbo) gl::DeleteBuffers(1, &_dynamicVbo);
    if (_instanceVbo) gl::DeleteBuffers(1, &_instanceVbo);
    if (_dynamicVao) gl::DeleteVertexArrays(1, &_dynamicVao);
}

// Stops at the first program that fails and passes its message on; the buffers are made only after
// all programs are built. The depth program shares the lit vertex stage, so both read the same
// mesh and instance attributes.
bool GlSceneRenderer::Init(std::string& error) {
    if (!_lit.Build("lit", shaders::kLitVertex, shaders::kLitFragment, error)) return false;
    if (!_depth.Build("depth", shaders::kLitVertex, shaders::kDepthFragment, error)) return false;
    if (!_flat.Build("flat", shaders::kFlatVertex, shaders::kFlatFragment, error)) return false;
    if (!_sky.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment, error)) return false;
    if (!_smooth.Build("smooth", shaders::kSmoothVertex, shaders::kSmoothFragment, error))
        return false;
    gl::GenVertexArrays(1, &_dynamicVao);
    gl::GenBuffers(1, &_dynamicVbo);
    gl::GenBuffers(1, &_instanceVbo);
    // The layout for geometry built on the fly: three floats of position and three more for the
    // shader, 24 bytes a vertex. Ground patches put their local corner coordinates in the second
    // half; lines and full-screen triangles leave it zero.
    gl::BindVertexArray(_dynamicVao);
    gl::BindBuffer(GL_ARRAY_BUFFER, _dynamicVbo);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                            reinterpret_cast<void*>(3 * sizeof(float)));
    gl::BindVertexArray(0);
    return true;
}

// Gives 0 while no camera has drawn under that name.
unsigned GlSceneRenderer::NamedTexture(std::string_view name) const {
    auto it = _namedTextures.find(name);
    return it == _namedTextures.end() ? 0u : it->second->colorTexture();
}

// Resolves a shader name once and remembers the answer, so later frames compare a few names
// instead of deriving the look again. Collect fetches the look anew for each run and does not hold
// the reference past the next call.
const GlSceneRenderer::ShaderLook& GlSceneRenderer::LookOf(std::string_view shader) {
    for (const ShaderLook& look : _shaderLooks) {
        if (look.shader == shader) return look;
    }
    ShaderLook& look = _shaderLooks.emplace_back();
    look.shader = shader;
    look.mainColor = MainColorPropertyOf(shader);
    look.unlit = shader == "Unlit";
    look.neon = shader == "Neon";
    look.contactShadow = shader == "ContactShadow";
    return look;
}

// Rebuilds the lists and light settings for one frame. Each mesh run ends in at most one of the
// opaque, transparent and contact shadow lists; neon goes into the glow list as well. Nothing is
// culled here, because the lists serve every camera.
void GlSceneRenderer::Collect(World& world) {
    _opaque.clear();
    _transparent.clear();
    _glows.clear();
    _contactShadows.clear();
    _lines.clear();
    _linePoints.clear();

    // The lists keep their capacity from frame to frame, so a steady scene allocates nothing.
    // The render system lists what is enabled on active objects: no walk over the world.
    RenderSystem& render = RenderSystem::Of(world);
    for (MeshRenderer* r : render.meshRenderers().InHierarchyOrder(world)) {
        if (!r->enabled()) continue;
        const Mesh& mesh = r->mesh();
        Item item;
        item.mesh = &mesh;
        item.model = r->transform().WorldMatrix();
        item.castShadows = r->castShadows();
        item.oneSided = mesh.oneSided;
        // The longest of the three scaled axes, so the sphere still encloses a mesh that is
        // stretched unevenly. With scales 1, 2, 1 a bounds radius of 3 becomes 6.
        const float scale =
            std::max({glm::length(glm::vec3(item.model[0])), glm::length(glm::vec3(item.model[1])),
                      glm::length(glm::vec3(item.model[2]))});
        item.centre = glm::vec3(item.model * glm::vec4(mesh.boundsCentre, 1.0f));
        item.radius = mesh.boundsRadius * scale;
        const auto& slots = r->sharedMaterials();
        for (std::size_t run = 0; run < mesh.SubMeshCount(); ++run) {
            const SubMesh sub = mesh.Run(run);
            item.firstIndex = sub.firstIndex;
            item.indexCount = sub.indexCount;
            // A mesh with more runs than slots draws the rest with the last slot's material.
            const Material* material =
                slots.empty() ? nullptr : slots[std::min(run, slots.size() - 1)].get();
            const ShaderLook& look =
                LookOf(material ? std::string_view(material->shader()) : "Lit");
            item.batch = material;
            // The item carries over from the previous run, so without this a material with no
            // _EmissionColor would glow with its predecessor's emission.
            item.emission = glm::vec3(0.0f);
            item.baseMap = nullptr;
            if (material) {
                item.color = ToVec(material->GetColor(look.mainColor));
                item.metallic = material->metallic();
                item.roughness = material->roughness();
                item.baseMap = material->baseMap().get();
                // Back faces are culled only when the mesh allows it and the material does not ask
                // for both sides.
                item.oneSided = mesh.oneSided && !material->doubleSided();
                if (material->HasColor("_EmissionColor")) {
                    const Color e = material->GetColor("_EmissionColor");
                    item.emission = {e.r, e.g, e.b};
                }
            } else {
                item.color = {0.7f, 0.7f, 0.7f, 1.0f};
            }
            item.unlit = look.unlit;
            if (look.neon) {
                // Neon is light: the tube glows in its own colour and lights the ground
                // beneath it; black or clear, a switched-off neon, is no light and draws nothing.
                if (glm::length(glm::vec3(item.color) * item.color.a) < 1e-3f) continue;
                // Copied before the changes below, because DrawGroundPatches scales the light on
                // the ground by the original alpha. The tube itself then becomes opaque and unlit,
                // and its null batch makes it draw alone.
                _glows.push_back(item);
                item.unlit = true;
                item.emission = glm::vec3(0.0f);
                item.color.a = 1.0f;
                item.batch = nullptr;
            }
            if (look.contactShadow) {
                // A soft dark patch where a car stands, at every quality level.
                _contactShadows.push_back(item);
                // The renderer's own geometry is not drawn; DrawGroundPatches makes a flat quad
                // from its bounds.
                continue;
            }
            // Anything below this alpha is blended, so 0.99 counts as transparent. The shadow pass
            // draws only the opaque list, which means see-through surfaces cast no shadow.
            if (item.color.a < 0.999f) {
                _transparent.push_back(item);
            } else {
                _opaque.push_back(item);
            }
        }
    }

    for (LineRenderer* l : render.lineRenderers().InHierarchyOrder(world)) {
        // DrawLines divides by the point count minus one, so a line needs at least two points.
        if (!l->enabled() || l->positionCount() < 2) continue;
        Line line;
        line.first = _linePoints.size();
        line.count = l->points().size();
        line.startWidth = l->startWidth();
        line.endWidth = l->endWidth();
        line.color = ToVec(l->color());
        // Points end up in world space either way, and DrawLines needs no transform per line.
        if (l->useWorldSpace()) {
            _linePoints.insert(_linePoints.end(), l->points().begin(), l->points().end());
        } else {
            for (const glm::vec3& p : l->points())
                _linePoints.push_back(l->transform().TransformPoint(p));
        }
        _lines.push_back(line);
    }

    // Only the first light in hierarchy order counts; others are ignored.
    const auto& lights = render.lights().InHierarchyOrder(world);
    const Light* light = lights.empty() ? nullptr : lights.front();
    if (light) {
        _lightDirection = glm::normalize(light->Direction());
        // Intensity scales linear light, after the conversion: a channel of 0.5 at intensity 2
        // gives 0.25 * 2 = 0.5.
        _lightColor = Linear(light->color()) * light->intensity();
        _lightShadows = light->shadows();
        _ambient = light->ambientIntensity();
        _skyZenith = Linear(light->skyColor());
        _skyHorizon = Linear(light->horizonColor());
        _ground = Linear(light->groundColor());
        _fogDensity = light->fogDensity();
        _exposure = light->exposure();
    } else {
        // No light: a plain sun over grey surroundings, so nothing takes on a tint.
        _lightDirection = glm::normalize(glm::vec3(0.35f, -1.0f, 0.55f));
        _lightColor = glm::vec3(0.9f);
        _lightShadows = true;
        _ambient = 1.0f;
        _skyZenith = _skyHorizon = _ground = glm::vec3(0.25f);
        _fogDensity = 0.0f;
        _exposure = 1.0f;
    }
}

// Collects once, then draws the texture cameras, then the screen cameras into an internal target,
// and last brings that image into the given one. When the internal target cannot be made, it
// returns early and leaves the given target untouched.
void GlSceneRenderer::Draw(World& world, GlFramebuffer& target) {
    _stats = {};
    Collect(world);
    const QualityLevel& quality = RenderSystem::Of(world).quality().Current();

    std::vector<Camera*>& cameras = _cameras;
    const auto& enabledCameras = RenderSystem::Of(world).cameras().InHierarchyOrder(world);
    // Sorted in a copy, since the list of the render system is const. The member vector keeps its
    // capacity between frames.
    cameras.assign(enabledCameras.begin(), enabledCameras.end());
    std::erase_if(cameras, [](Camera* c) { return !c->enabled(); });
    // By depth, cameras of equal depth in the order they were found. An insertion sort keeps
    // that order without the buffer std::stable_sort would allocate; there are only a few.
    for (std::size_t i = 1; i < cameras.size(); ++i) {
        Camera* const camera = cameras[i];
        std::size_t j = i;
        // The strict comparison is what keeps equal depths in order: depths 1, 0, 1 become 0, 1, 1
        // with the first 1 still ahead of the second.
        for (; j > 0 && camera->depth() < cameras[j - 1]->depth(); --j) cameras[j] = cameras[j - 1];
        cameras[j] = camera;
    }

    const bool shadows = quality.shadows && _lightShadows;
    // Cameras with a target texture (the minimap) draw at their own size, without shadows:
    // they look from far above, where shadows would not read.
    for (Camera* camera : cameras) {
        if (camera->targetTexture().empty()) continue;
        auto found = _namedTextures.find(camera->targetTexture());
        // A target is made the first time its name turns up and is then reused; Ensure adapts it
        // when the camera asks for another size.
        if (found == _namedTextures.end()) {
            found =
                _namedTextures.emplace(camera->targetTexture(), std::make_unique<GlFramebuffer>())
                    .first;
        }
        auto& texture = found->second;
        // Limits the requested size per axis: 0 becomes 16 and 4000 becomes 2048.
        const glm::vec2 size =
            glm::clamp(camera->targetTextureSize(), glm::vec2(16.0f), glm::vec2(2048.0f));
        if (!texture->Ensure(static_cast<int>(size.x), static_cast<int>(size.y))) continue;
        texture->Bind();
        DrawView(*camera, texture->width(), texture->height(), false);
    }

    // The screen cameras draw at the level's resolution scale, multisampled when it asks.
    const float scale = std::clamp(quality.resolutionScale, 0.25f, 1.0f);
    // A 1920 by 1080 target at scale 0.5 gives 960 by 540. The lower limit of 1 keeps a target of
    // size zero from producing an empty framebuffer or an aspect divided by zero.
    const int width = std::max(1, static_cast<int>(std::lround(target.width() * scale)));
    const int height = std::max(1, static_cast<int>(std::lround(target.height() * scale)));
    const int samples = std::clamp(quality.antiAliasing, 0, 8);
    GlFramebuffer* drawInto = &_sceneResolved;
    // Needed in either case: it is the drawing target without multisampling and the place the
    // multisampled image is resolved into. If the driver refuses the sample count, drawing simply
    // stays with it.
    if (!_sceneResolved.Ensure(width, height)) return;
    if (samples > 1 && _sceneMultisampled.Ensure(width, height, samples)) {
        drawInto = &_sceneMultisampled;
    }
    _stats.sceneWidth = width;
    _stats.sceneHeight = height;
    _stats.samples = drawInto->samples();
    _stats.givenSamples = drawInto->givenSamples();
    _stats.shadows = shadows;

    bool first = true;
    for (Camera* camera : cameras) {
        if (!camera->targetTexture().empty()) continue;
        if (shadows) {
            // The shadow box is fitted to one camera's view, so the map is drawn again for each of
            // them.
            DrawShadowMap(*camera, static_cast<float>(width) / static_cast<float>(height));
        }
        // Must come after the shadow pass, which binds the shadow map's framebuffer.
        drawInto->Bind();
        if (!first) gl::Clear(GL_DEPTH_BUFFER_BIT);
        DrawView(*camera, width, height, shadows);
        first = false;
    }
    // No screen camera drew anything, so the target is cleared; otherwise the picture of an
    // earlier frame would stay.
    if (first) {
        drawInto->Bind();
        gl::ClearColor(0.08f, 0.08f, 0.1f, 1.0f);
        gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // Has to precede the last step, as both branches below read the resolved image.
    if (drawInto == &_sceneMultisampled) _sceneMultisampled.ResolveInto(_sceneResolved);
    if (quality.edgeSmoothing) {
        Smooth(target);
    } else {
        _sceneResolved.ResolveInto(target);
    }
}

// Fits an orthographic box along the light to the near part of the camera's view and draws the
// opaque casters into a depth texture. It leaves _lightViewProj for the lit shader, and
// _shadowCentre and _shadowRadius for DrawOpaque, which uses them to tell the groups that need the
// map.
void GlSceneRenderer::DrawShadowMap(const Camera& camera, float aspect) {
    if (!_shadowMap.Ensure(kShadowMapSize, kShadowMapSize, 1, true)) return;
    // A box of light around the part of the view that shadows reach: a sphere around that
    // slice of the view, so its size never changes as the camera turns, and its centre snapped
    // to shadow texels, so shadows do not shimmer as it moves.
    const float reach = std::min(kShadowDistance, camera.farClip());
    const float nearClip = camera.nearClip();
    glm::vec3 centre;
    float radius;
    if (camera.projection() == CameraProjection::Orthographic) {
        const float h = camera.orthographicSize();
        // The slice is a plain box here: its middle is the sphere's centre and half its diagonal
        // the radius.
        centre = camera.transform().Position() +
                 camera.transform().Forward() * (nearClip + reach) * 0.5f;
        radius = glm::length(glm::vec3(h * aspect, h, (reach - nearClip) * 0.5f));
    } else {
        const float t = std::tan(glm::radians(camera.fieldOfView()) * 0.5f);
        // Distance from the view's axis to a far corner, at the depth where shadows end.
        const float farHalf = glm::length(glm::vec2(t * aspect, t)) * reach;
        // The sphere through the far corners whose centre lies on the view's axis.
        const float along = std::min(reach, (reach * reach + farHalf * farHalf) / (2.0f * reach));
        centre = camera.transform().Position() + camera.transform().Forward() * along;
        radius = std::max(glm::length(glm::vec2(reach - along, farHalf)), along - nearClip);
    }
    // Whole numbers keep the texel size constant when the radius changes only slightly; 32.5
    // becomes 33.
    radius = std::ceil(radius);
    _shadowCentre = centre;
    _shadowRadius = radius;
    // With a light almost straight up or down, the usual up vector would be nearly parallel to it
    // and lookAt could not form a stable basis.
    const glm::vec3 up =
        std::abs(_lightDirection.y) > 0.95f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // Looks from the world's origin and not from the centre, so light space stays fixed while the
    // camera moves. The snapping below depends on that.
    glm::mat4 view = glm::lookAtLH(glm::vec3(0.0f), _lightDirection, up);
    const float texel = 2.0f * radius / static_cast<float>(kShadowMapSize);
    glm::vec3 lightSpace = glm::vec3(view * glm::vec4(centre, 1.0f));
    // With radius 32 a texel is 64 / 1024 = 0.0625 wide, so x = 10.03 snaps to 160 texels, which
    // is 10.0.
    lightSpace.x = std::floor(lightSpace.x / texel) * texel;
    lightSpace.y = std::floor(lightSpace.y / texel) * texel;
    // Casters up to 150 m towards the sun still shade what is in the box.
    const glm::mat4 proj =
        glm::orthoLH(lightSpace.x - radius, lightSpace.x + radius, lightSpace.y - radius,
                     lightSpace.y + radius, lightSpace.z - radius - 150.0f, lightSpace.z + radius);
    _lightViewProj = proj * view;

    _shadowMap.Bind();
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthMask(GL_TRUE);
    gl::Clear(GL_DEPTH_BUFFER_BIT);
    // Pushes the stored depth away from the light, so that lit surfaces do not shadow themselves
    // through rounding.
    gl::Enable(GL_POLYGON_OFFSET_FILL);
    gl::PolygonOffset(1.5f, 2.0f);
    // DrawOpaque sets no material in a depth pass, so culling stays off throughout and open meshes
    // cast from both sides.
    gl::Disable(GL_CULL_FACE);
    _depth.Use();
    _depth.Set("uViewProj", _lightViewProj);
    _depth.Set("uLightViewProj", _lightViewProj);
    // The eye is a point far back towards the sun, which makes DrawOpaque order the casters from
    // the light's side.
    DrawOpaque(_lightViewProj, centre - _lightDirection * (radius + 150.0f), true);
    gl::Disable(GL_POLYGON_OFFSET_FILL);
}

// Draws the resolved scene over the whole target through the smoothing shader. The target may
// differ in size from the scene, so uTexel is the size of a scene texel, not of a target pixel.
void GlSceneRenderer::Smooth(GlFramebuffer& target) {
    target.Bind();
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_BLEND);
    gl::DepthMask(GL_FALSE);
    _smooth.Use();
    _smooth.Set("uScene", 0);
    _smooth.Set("uSmooth", 1);
    _smooth.Set("uTexel", glm::vec2(1.0f / static_cast<float>(_sceneResolved.width()),
                                    1.0f / static_cast<float>(_sceneResolved.height())));
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, _sceneResolved.colorTexture());
    gl::BindVertexArray(_dynamicVao);
    gl::BindBuffer(GL_ARRAY_BUFFER, _dynamicVbo);
    // One triangle that covers the whole screen: its long edge, x + y = 2, just touches the corner
    // (1, 1). The parts beyond -1 to 1 are clipped.
    const float triangle[18] = {-1, -1, 0, 0, 0, 0, 3, -1, 0, 0, 0, 0, -1, 3, 0, 0, 0, 0};
    gl::BufferData(GL_ARRAY_BUFFER, sizeof triangle, triangle, GL_STREAM_DRAW);
    gl::DrawArrays(GL_TRIANGLES, 0, 3);
    gl::BindVertexArray(0);
    gl::BindTexture(GL_TEXTURE_2D, 0);
    // Depth writes must come back on, because clearing the depth buffer obeys this mask too.
    gl::DepthMask(GL_TRUE);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Sets what the sky and lit programs have in common, so that both see the same surroundings. The
// program passed in must be the one in use.
void GlSceneRenderer::SetEnvironment(const GlProgram& program) const {
    program.Set("uSkyZenith", _skyZenith);
    program.Set("uSkyHorizon", _skyHorizon);
    program.Set("uGround", _ground);
    program.Set("uExposure", _exposure);
}

// Fills the view with one oversized triangle, as Smooth does. It goes first and neither tests nor
// writes depth, so whatever is drawn later covers it.
void GlSceneRenderer::DrawSky(const glm::mat4& viewProj) {
    _sky.Use();
    _sky.Set("uInverseViewProj", glm::inverse(viewProj));
    SetEnvironment(_sky);
    gl::Disable(GL_DEPTH_TEST);
    gl::DepthMask(GL_FALSE);
    gl::BindVertexArray(_dynamicVao);
    gl::BindBuffer(GL_ARRAY_BUFFER, _dynamicVbo);
    const float triangle[18] = {-1, -1, 0, 0, 0, 0, 3, -1, 0, 0, 0, 0, -1, 3, 0, 0, 0, 0};
    gl::BufferData(GL_ARRAY_BUFFER, sizeof triangle, triangle, GL_STREAM_DRAW);
    gl::DrawArrays(GL_TRIANGLES, 0, 3);
    ++_stats.drawCalls;
    gl::BindVertexArray(0);
    gl::DepthMask(GL_TRUE);
    gl::Enable(GL_DEPTH_TEST);
}

// Passes one item's look to the lit program, which must be in use, and sets culling to match. For
// an instanced group it is called with the first item, which stands for the others.
void GlSceneRenderer::SetMaterial(const Item& item) {
    _lit.Set("uColor", item.color);
    _lit.Set("uBaseLinear", glm::vec4(Linear(glm::vec3(item.color)), item.color.a));
    _lit.Set("uEmission", Linear(item.emission));
    _lit.Set("uMetallic", item.metallic);
    _lit.Set("uRoughness", item.roughness);
    _lit.Set("uUnlit", item.unlit ? 1 : 0);
    // Decided here once per material instead of per pixel: roughness 0.7, metallic 0 and alpha 1
    // count as matte, while roughness 0.5 does not.
    _lit.Set("uMatte",
             item.roughness >= 0.6f && item.metallic <= 0.1f && item.color.a > 0.999f ? 1 : 0);
    _lit.Set("uHasMap", item.baseMap ? 1 : 0);
    if (item.baseMap) {
        // Unit 1 must be active before Get, which binds the texture when it uploads it; on unit 0
        // that would displace the shadow map. Unit 0 is made active again for the code that
        // follows.
        gl::ActiveTexture(GL_TEXTURE1);
        gl::BindTexture(GL_TEXTURE_2D, _textures.Get(*item.baseMap));
        gl::ActiveTexture(GL_TEXTURE0);
    }
    if (item.oneSided) {
        gl::Enable(GL_CULL_FACE);
    } else {
        gl::Disable(GL_CULL_FACE);
    }
}

// Draws the opaque items inside the view with as few calls as it can: cull, sort equal items
// together, upload their matrices in that order, form groups and draw these from near to far. The
// program and its view uniforms must be set beforehand. A depth pass leaves out materials and
// items that cast no shadow, and merges items that differ only in material.
void GlSceneRenderer::DrawOpaque(const glm::mat4& viewProj, const glm::vec3& eye, bool depthOnly) {
    const Frustum frustum(viewProj);
    _visible.clear();
    for (std::uint32_t i = 0; i < _opaque.size(); ++i) {
        const Item& item = _opaque[i];
        if (depthOnly && !item.castShadows) continue;
        if (!frustum.Sees(item.centre, item.radius)) continue;
        _visible.push_back(i);
    }
    // Copies of one mesh run with one material side by side, so each group is one call. For
    // shadows only the geometry matters.
    std::sort(_visible.begin(), _visible.end(),
              [this, depthOnly](std::uint32_t a, std::uint32_t b) {
                  // The address order means nothing in itself; it only brings equal items
                  // together. The index as last key gives ties a fixed order.
                  const Item& x = _opaque[a];
                  const Item& y = _opaque[b];
                  if (x.mesh != y.mesh) return x.mesh < y.mesh;
                  if (x.firstIndex != y.firstIndex) return x.firstIndex < y.firstIndex;
                  if (depthOnly) return a < b;
                  if (x.batch != y.batch) return x.batch < y.batch;
                  return a < b;
              });
    // Matrix k belongs to _visible[k], so a group's start index is also its first instance in the
    // buffer.
    _instances.clear();
    for (std::uint32_t i : _visible) _instances.push_back(_opaque[i].model);
    if (_instances.empty()) return;
    gl::BindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
    const std::size_t bytes = _instances.size() * sizeof(glm::mat4);
    // Grows to twice the need: 300 matrices with room for 200 reserve 600. Later passes with up to
    // 600 then only overwrite the contents.
    if (_instances.size() > _instanceCapacity) {
        _instanceCapacity = _instances.size() * 2;
        gl::BufferData(GL_ARRAY_BUFFER,
                       static_cast<GLsizeiptr>(_instanceCapacity * sizeof(glm::mat4)), nullptr,
                       GL_STREAM_DRAW);
    }
    gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), _instances.data());
    auto sameGroup = [depthOnly](const Item& a, const Item& b) {
        // Items without a shared material (own copies, tinted per object) each draw alone.
        return a.mesh == b.mesh && a.firstIndex == b.firstIndex &&
               (depthOnly || (a.batch == b.batch && a.batch != nullptr && a.color == b.color &&
                              a.emission == b.emission));
    };
    // The groups nearest the eye first, so the depth test spares the shading of what they hide.
    _groups.clear();
    for (std::size_t start = 0; start < _visible.size();) {
        const Item& first = _opaque[_visible[start]];
        std::size_t end = start + 1;
        // Distance to the near side of the bounding sphere. It is negative when the eye is inside,
        // which sorts such a group to the front.
        float nearest = glm::distance(first.centre, eye) - first.radius;
        // Two spheres overlap when their centres are closer than the sum of their radii. One
        // member inside is enough to make the whole group read the shadow map.
        auto inBox = [this](const Item& item) {
            return glm::distance(item.centre, _shadowCentre) < _shadowRadius + item.radius;
        };
        bool inShadowBox = inBox(first);
        while (end < _visible.size() && sameGroup(first, _opaque[_visible[end]])) {
            const Item& next = _opaque[_visible[end]];
            nearest = std::min(nearest, glm::distance(next.centre, eye) - next.radius);
            inShadowBox = inShadowBox || inBox(next);
            ++end;
        }
        _groups.push_back({static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(end),
                           nearest, inShadowBox});
        start = end;
    }
    std::sort(_groups.begin(), _groups.end(),
              [](const Group& a, const Group& b) { return a.nearest < b.nearest; });
    for (const Group& group : _groups) {
        const Item& first = _opaque[_visible[group.start]];
        const int count = static_cast<int>(group.end - group.start);
        // With shadows off, uShadows keeps the 0 that DrawView set.
        if (!depthOnly) {
            SetMaterial(first);
            // Only what lies inside the shadow box looks the shadow map up.
            if (_shadowsOn) _lit.Set("uShadows", group.inShadowBox ? 1 : 0);
        }
        const auto& entry = _meshes.Get(*first.mesh);
        GlMeshCache::DrawInstanced(entry, _instanceVbo, group.start, count, first.firstIndex,
                                   first.indexCount);
        ++_stats.drawCalls;
        // Ten copies of a run with 36 indices count as 120 triangles. Shadow passes add to the
        // draw calls but not to this number.
        if (!depthOnly) _stats.triangles += static_cast<int>(count * first.indexCount / 3);
    }
    gl::Disable(GL_CULL_FACE);
}

// Draws one camera's view into the framebuffer bound by the caller. The order matters: sky, opaque
// items, ground patches, lines, then transparent surfaces, since the blended ones mix with what is
// already there.
void GlSceneRenderer::DrawView(const Camera& camera, int width, int height, bool shadows) {
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const glm::mat4 viewProj = camera.ProjectionMatrix(aspect) * camera.ViewMatrix();
    const glm::vec3 eye = camera.transform().Position();
    // Views into a texture (the minimap, from high above) show the ground plainly: no sky, no
    // fog over the distance they look down.
    const bool intoTexture = !camera.targetTexture().empty();

    const Color& clear = camera.clearColor();
    gl::ClearColor(clear.r, clear.g, clear.b, 1.0f);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl::Disable(GL_BLEND);
    if (!intoTexture && camera.drawSky()) DrawSky(viewProj);
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    gl::Disable(GL_CULL_FACE);
    // The loader mirrors model files into the game's axes, which leaves their outsides
    // wound clockwise as seen.
    gl::FrontFace(GL_CW);
    gl::DepthMask(GL_TRUE);

    _lit.Use();
    _lit.Set("uViewProj", viewProj);
    _lit.Set("uLightViewProj", _lightViewProj);
    _lit.Set("uLightDir", _lightDirection);
    _lit.Set("uLightColor", _lightColor);
    _lit.Set("uEye", eye);
    _lit.Set("uAmbient", _ambient);
    _lit.Set("uFogDensity", intoTexture ? 0.0f : _fogDensity);
    SetEnvironment(_lit);
    _lit.Set("uShadows", shadows ? 1 : 0);
    _shadowsOn = shadows;
    _lit.Set("uShadowTexel", glm::vec2(1.0f / kShadowMapSize));
    _lit.Set("uShadowMap", 0);
    _lit.Set("uBaseMap", 1);
    // Unit 0 stays the active one from here on, apart from the short switch in SetMaterial.
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, shadows ? _shadowMap.depthTexture() : 0);

    DrawOpaque(viewProj, eye, false);
    DrawGroundPatches(viewProj);
    DrawLines(viewProj, eye);

    // Glass and other see-through surfaces last, far to near, without writing depth.
    const Frustum frustum(viewProj);
    for (Item& item : _transparent) item.depth = glm::distance(item.centre, eye);
    std::sort(_transparent.begin(), _transparent.end(),
              [](const Item& a, const Item& b) { return a.depth > b.depth; });
    gl::Enable(GL_BLEND);
    gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl::DepthMask(GL_FALSE);
    // The patches and lines may have switched to the flat program. The uniforms set above are kept
    // by the lit program and need not be sent again.
    _lit.Use();
    _instances.clear();
    // Hidden items are uploaded too, so matrix i always belongs to _transparent[i] in the loop
    // below.
    for (const Item& item : _transparent) _instances.push_back(item.model);
    if (!_instances.empty()) {
        gl::BindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
        if (_instances.size() > _instanceCapacity) {
            _instanceCapacity = _instances.size() * 2;
            gl::BufferData(GL_ARRAY_BUFFER,
                           static_cast<GLsizeiptr>(_instanceCapacity * sizeof(glm::mat4)), nullptr,
                           GL_STREAM_DRAW);
        }
        gl::BufferSubData(GL_ARRAY_BUFFER, 0,
                          static_cast<GLsizeiptr>(_instances.size() * sizeof(glm::mat4)),
                          _instances.data());
    }
    for (std::size_t i = 0; i < _transparent.size(); ++i) {
        const Item& item = _transparent[i];
        // Skips what is completely clear and unlit; a clear surface that is lit or metallic is
        // still drawn.
        if (item.color.a <= 0.001f && item.metallic <= 0.0f && item.unlit) continue;
        if (!frustum.Sees(item.centre, item.radius)) continue;
        SetMaterial(item);
        // One instance per call, because grouping equal meshes would break the order from far to
        // near.
        GlMeshCache::DrawInstanced(_meshes.Get(*item.mesh), _instanceVbo, i, 1, item.firstIndex,
                                   item.indexCount);
        ++_stats.drawCalls;
        _stats.triangles += static_cast<int>(item.indexCount / 3);
    }
    gl::Disable(GL_CULL_FACE);
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_BLEND);
    // Back to OpenGL's default winding.
    gl::FrontFace(GL_CCW);
    // Frees unit 0, so the shadow map is not still bound for reading when the next camera's shadow
    // pass writes to it.
    gl::BindTexture(GL_TEXTURE_2D, 0);
}

// Builds a triangle strip for each line, with two vertices per point, and draws it blended over
// the opaque scene. The ribbon depends on the eye, so it is rebuilt for every view.
void GlSceneRenderer::DrawLines(const glm::mat4& viewProj, const glm::vec3& eye) {
    if (_lines.empty()) return;
    // Each line is a ribbon facing the eye, as wide as the renderer says at each point.
    std::vector<float>& vertices = _lineVertices;
    _flat.Use();
    _flat.Set("uViewProj", viewProj);
    _flat.Set("uGlow", 0);
    gl::BindVertexArray(_dynamicVao);
    gl::BindBuffer(GL_ARRAY_BUFFER, _dynamicVbo);
    gl::Enable(GL_POLYGON_OFFSET_FILL);
    gl::PolygonOffset(-1.0f, -4.0f);  // lies on the road without fighting it
    gl::Enable(GL_BLEND);
    gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (const Line& line : _lines) {
        vertices.clear();
        const glm::vec3* const points = _linePoints.data() + line.first;
        const std::size_t n = line.count;
        for (std::size_t i = 0; i < n; ++i) {
            const glm::vec3 p = points[i];
            // The direction at a point runs from its predecessor to its successor, which smooths
            // the corners; the end points use their one neighbour.
            const glm::vec3 next = points[std::min(i + 1, n - 1)];
            const glm::vec3 prev = points[i > 0 ? i - 1 : 0];
            glm::vec3 along = next - prev;
            // Coinciding points have no direction, and normalising a zero vector would give NaN.
            if (glm::length(along) < 1e-6f) along = glm::vec3(1, 0, 0);
            glm::vec3 side = glm::cross(glm::normalize(along), eye - p);
            // The cross product vanishes when the eye looks exactly along the line, so a fixed
            // side takes over.
            side = glm::length(side) < 1e-6f ? glm::vec3(0, 0, 1) : glm::normalize(side);
            // Runs from 0 at the first point to 1 at the last. For widths 0.2 to 0.4 and three
            // points, the middle one has t = 0.5, a width of 0.3 and a half width of 0.15.
            const float t = static_cast<float>(i) / static_cast<float>(n - 1);
            const float half = 0.5f * (line.startWidth + (line.endWidth - line.startWidth) * t);
            const glm::vec3 a = p - side * half, b = p + side * half;
            vertices.insert(vertices.end(), {a.x, a.y, a.z, 0, 0, 0, b.x, b.y, b.z, 0, 0, 0});
        }
        gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                       vertices.data(), GL_STREAM_DRAW);
        _flat.Set("uColor", line.color);
        gl::DrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(n * 2));
        ++_stats.drawCalls;
    }
    gl::Disable(GL_BLEND);
    gl::Disable(GL_POLYGON_OFFSET_FILL);
    gl::BindVertexArray(0);
}

// Lays flat quads under cars and neon, blended onto the opaque scene. Depth is tested but not
// written, so overlapping patches do not cut each other off.
void GlSceneRenderer::DrawGroundPatches(const glm::mat4& viewProj) {
    if (_glows.empty() && _contactShadows.empty()) return;
    _flat.Use();
    _flat.Set("uViewProj", viewProj);
    gl::BindVertexArray(_dynamicVao);
    gl::BindBuffer(GL_ARRAY_BUFFER, _dynamicVbo);
    gl::Enable(GL_BLEND);
    gl::DepthMask(GL_FALSE);
    gl::Enable(GL_POLYGON_OFFSET_FILL);
    gl::PolygonOffset(-1.0f, -4.0f);  // lies on the ground without fighting it
    // First the soft shadow under every car (at every quality level), then the neon's light.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 0) {
            // Keeps 1 - alpha of what is there: a source alpha of 0.4 leaves 60 percent. Neon is
            // added instead, so overlapping glows sum up.
            gl::BlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA);
        } else {
            gl::BlendFunc(GL_ONE, GL_ONE);
        }
        // Selects the flat shader's mode: 2 for contact shadows, 1 for glows, while DrawLines uses
        // 0.
        _flat.Set("uGlow", pass == 0 ? 2 : 1);
        for (const Item& item : pass == 0 ? _contactShadows : _glows) {
            const float strength = std::max({item.color.r, item.color.g, item.color.b});
            if (pass == 1 && (strength < 0.004f || item.color.a < 0.004f)) continue;
            // The placement's extent in the ground plane, from the mesh's bounds.
            const float half = item.mesh->boundsRadius * 0.7071f;
            const glm::vec3 ax = glm::vec3(item.model[0]) * half;
            const glm::vec3 az = glm::vec3(item.model[2]) * half;
            glm::vec3 c = item.centre;
            const float grow = pass == 0 ? 1.0f : 1.45f;
            // Dropping y keeps the patch level even when the object is tilted; the model's columns
            // supply its turn and scale.
            const glm::vec3 sx = glm::vec3(ax.x, 0, ax.z) * grow,
                            sz = glm::vec3(az.x, 0, az.z) * grow;
            c.y -= 0.05f;
            // In triangle strip order, so the two triangles share the middle corners. The local
            // coordinates below must follow the same order.
            const glm::vec3 q[4] = {c - sx - sz, c + sx - sz, c - sx + sz, c + sx + sz};
            const float local[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
            float vertices[24];
            for (int i = 0; i < 4; ++i) {
                float* v = vertices + i * 6;
                v[0] = q[i].x;
                v[1] = q[i].y;
                v[2] = q[i].z;
                v[3] = local[i][0];
                v[4] = local[i][1];
                v[5] = 0.0f;
            }
            gl::BufferData(GL_ARRAY_BUFFER, sizeof vertices, vertices, GL_STREAM_DRAW);
            _flat.Set("uColor", pass == 0 ? glm::vec4(0, 0, 0, item.color.a)
                                          : glm::vec4(glm::vec3(item.color), 1.2f * item.color.a));
            gl::DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
            ++_stats.drawCalls;
        }
    }
    // Lines and transparent surfaces come next in DrawView and set their own blending and offset.
    gl::Disable(GL_POLYGON_OFFSET_FILL);
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_BLEND);
    gl::BindVertexArray(0);
}

}  // namespace cardrive::platform
