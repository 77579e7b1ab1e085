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

constexpr int kShadowMapSize = 1024;
constexpr float kShadowHalfExtent = 25.0f;

glm::vec4 ToVec(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}

}  // namespace

struct GlSceneRenderer::Item {
    const Mesh* mesh = nullptr;
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};
    glm::vec3 emission{0.0f};
    bool unlit = false;
    bool castShadows = true;
    float depth = 0.0f;  // distance to the eye, for sorting the transparent ones
};

struct GlSceneRenderer::Line {
    std::size_t first = 0;  // the line's points in _linePoints
    std::size_t count = 0;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    glm::vec4 color{1.0f};
};

GlSceneRenderer::GlSceneRenderer() = default;

GlSceneRenderer::~GlSceneRenderer() {
    if (_dynamicVbo) gl::DeleteBuffers(1, &_dynamicVbo);
    if (_dynamicVao) gl::DeleteVertexArrays(1, &_dynamicVao);
}

bool GlSceneRenderer::Init(std::string& error) {
    if (!_lit.Build("lit", shaders::kLitVertex, shaders::kLitFragment, error)) return false;
    if (!_depth.Build("depth", shaders::kLitVertex, shaders::kDepthFragment, error)) return false;
    if (!_flat.Build("flat", shaders::kFlatVertex, shaders::kFlatFragment, error)) return false;
    gl::GenVertexArrays(1, &_dynamicVao);
    gl::GenBuffers(1, &_dynamicVbo);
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

unsigned GlSceneRenderer::NamedTexture(std::string_view name) const {
    auto it = _namedTextures.find(name);
    return it == _namedTextures.end() ? 0u : it->second->colorTexture();
}

const GlSceneRenderer::ShaderLook& GlSceneRenderer::LookOf(std::string_view shader) {
    for (const ShaderLook& look : _shaderLooks) {
        if (look.shader == shader) return look;
    }
    ShaderLook& look = _shaderLooks.emplace_back();
    look.shader = shader;
    look.mainColor = MainColorPropertyOf(shader);
    look.unlit = shader == "Unlit";
    look.neon = shader == "Neon";
    return look;
}

void GlSceneRenderer::Collect(World& world) {
    _opaque.clear();
    _transparent.clear();
    _glows.clear();
    _lines.clear();
    _linePoints.clear();

    // The lists keep their capacity from frame to frame, so a steady scene allocates nothing.
    _meshRenderers.clear();
    world.FindObjectsOfType(_meshRenderers);
    for (MeshRenderer* r : _meshRenderers) {
        if (!r->enabled()) continue;
        Item item;
        item.mesh = &r->mesh();
        item.model = r->transform().WorldMatrix();
        item.castShadows = r->castShadows();
        const Material* material = r->sharedMaterial().get();
        const ShaderLook& look = LookOf(material ? std::string_view(material->shader()) : "Lit");
        if (material) {
            item.color = ToVec(material->GetColor(look.mainColor));
            if (material->HasColor("_EmissionColor")) {
                const Color e = material->GetColor("_EmissionColor");
                item.emission = {e.r, e.g, e.b};
            }
        } else {
            item.color = {0.7f, 0.7f, 0.7f, 1.0f};
        }
        item.unlit = look.unlit;
        if (look.neon) {
            // Neon is light: black, the colour of a switched-off neon, adds none and must not
            // draw a dark slab over the ground.
            if (glm::length(glm::vec3(item.color) * item.color.a) < 1e-3f) continue;
            // The neon tube glows in its own colour and lights the ground beneath it.
            item.unlit = true;
            item.emission = glm::vec3(0.0f);
            _glows.push_back(item);
        }
        if (item.color.a < 0.999f) {
            _transparent.push_back(item);
        } else {
            _opaque.push_back(item);
        }
    }

    _lineRenderers.clear();
    world.FindObjectsOfType(_lineRenderers);
    for (LineRenderer* l : _lineRenderers) {
        if (!l->enabled() || l->positionCount() < 2) continue;
        Line line;
        line.first = _linePoints.size();
        line.count = l->points().size();
        line.startWidth = l->startWidth();
        line.endWidth = l->endWidth();
        line.color = ToVec(l->color());
        if (l->useWorldSpace()) {
            _linePoints.insert(_linePoints.end(), l->points().begin(), l->points().end());
        } else {
            for (const glm::vec3& p : l->points())
                _linePoints.push_back(l->transform().TransformPoint(p));
        }
        _lines.push_back(line);
    }

    _lightDirection = glm::normalize(glm::vec3(0.35f, -1.0f, 0.55f));
    _lightColor = glm::vec3(0.9f);
    _lightShadows = true;
    if (Light* light = world.FindObjectOfType<Light>(); light && light->enabled()) {
        _lightDirection = glm::normalize(light->Direction());
        _lightColor =
            glm::vec3(light->color().r, light->color().g, light->color().b) * light->intensity();
        _lightShadows = light->shadows();
    }
}

void GlSceneRenderer::Draw(World& world, GlFramebuffer& target) {
    _stats = {};
    Collect(world);
    const QualityLevel& quality = RenderSystem::Of(world).quality().Current();

    std::vector<Camera*>& cameras = _cameras;
    cameras.clear();
    world.FindObjectsOfType(cameras);
    std::erase_if(cameras, [](Camera* c) { return !c->enabled(); });
    // By depth, cameras of equal depth in the order they were found. An insertion sort keeps
    // that order without the buffer std::stable_sort would allocate; there are only a few.
    for (std::size_t i = 1; i < cameras.size(); ++i) {
        Camera* const camera = cameras[i];
        std::size_t j = i;
        for (; j > 0 && camera->depth() < cameras[j - 1]->depth(); --j) cameras[j] = cameras[j - 1];
        cameras[j] = camera;
    }

    const bool shadows = quality.shadows && _lightShadows;
    // Cameras with a target texture (the minimap) draw at their own size, without shadows:
    // they look from far above, where shadows would not read.
    for (Camera* camera : cameras) {
        if (camera->targetTexture().empty()) continue;
        auto found = _namedTextures.find(camera->targetTexture());
        if (found == _namedTextures.end()) {
            found =
                _namedTextures.emplace(camera->targetTexture(), std::make_unique<GlFramebuffer>())
                    .first;
        }
        auto& texture = found->second;
        const glm::vec2 size =
            glm::clamp(camera->targetTextureSize(), glm::vec2(16.0f), glm::vec2(2048.0f));
        if (!texture->Ensure(static_cast<int>(size.x), static_cast<int>(size.y))) continue;
        texture->Bind();
        DrawView(*camera, texture->width(), texture->height(), false);
    }

    // The screen cameras draw at the level's resolution scale, multisampled when it asks.
    const float scale = std::clamp(quality.resolutionScale, 0.25f, 1.0f);
    const int width = std::max(1, static_cast<int>(std::lround(target.width() * scale)));
    const int height = std::max(1, static_cast<int>(std::lround(target.height() * scale)));
    const int samples = std::clamp(quality.antiAliasing, 0, 8);
    GlFramebuffer* drawInto = &_sceneResolved;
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
        if (shadows) DrawShadowMap(*camera);
        drawInto->Bind();
        if (!first) gl::Clear(GL_DEPTH_BUFFER_BIT);
        DrawView(*camera, width, height, shadows);
        first = false;
    }
    if (first) {
        drawInto->Bind();
        gl::ClearColor(0.08f, 0.08f, 0.1f, 1.0f);
        gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    if (drawInto == &_sceneMultisampled) _sceneMultisampled.ResolveInto(_sceneResolved);
    _sceneResolved.ResolveInto(target);
}

void GlSceneRenderer::DrawShadowMap(const Camera& camera) {
    if (!_shadowMap.Ensure(kShadowMapSize, kShadowMapSize, 1, true)) return;
    // A box of light around what the camera looks at, snapped to shadow texels so that
    // shadows do not shimmer while the camera moves.
    const glm::vec3 focus = camera.transform().Position() + camera.transform().Forward() * 18.0f;
    const glm::vec3 up =
        std::abs(_lightDirection.y) > 0.95f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    glm::mat4 view = glm::lookAtLH(focus - _lightDirection * 80.0f, focus, up);
    const float texel = 2.0f * kShadowHalfExtent / static_cast<float>(kShadowMapSize);
    glm::vec4 origin = view * glm::vec4(focus, 1.0f);
    const glm::vec2 snap = glm::vec2(std::fmod(origin.x, texel), std::fmod(origin.y, texel));
    view = glm::translate(glm::mat4(1.0f), glm::vec3(-snap, 0.0f)) * view;
    const glm::mat4 proj = glm::orthoLH(-kShadowHalfExtent, kShadowHalfExtent, -kShadowHalfExtent,
                                        kShadowHalfExtent, 1.0f, 200.0f);
    _lightViewProj = proj * view;

    _shadowMap.Bind();
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthMask(GL_TRUE);
    gl::Clear(GL_DEPTH_BUFFER_BIT);
    gl::Enable(GL_POLYGON_OFFSET_FILL);
    gl::PolygonOffset(1.5f, 2.0f);
    _depth.Use();
    _depth.Set("uViewProj", _lightViewProj);
    _depth.Set("uLightViewProj", _lightViewProj);
    for (const Item& item : _opaque) {
        if (!item.castShadows) continue;
        _depth.Set("uModel", item.model);
        _depth.Set("uNormalMatrix", item.model);
        GlMeshCache::Draw(_meshes.Get(*item.mesh));
        ++_stats.drawCalls;
    }
    gl::Disable(GL_POLYGON_OFFSET_FILL);
}

void GlSceneRenderer::DrawView(const Camera& camera, int width, int height, bool shadows) {
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const glm::mat4 viewProj = camera.ProjectionMatrix(aspect) * camera.ViewMatrix();
    const glm::vec3 eye = camera.transform().Position();

    const Color& clear = camera.clearColor();
    gl::ClearColor(clear.r, clear.g, clear.b, 1.0f);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    gl::Disable(GL_CULL_FACE);
    gl::Disable(GL_BLEND);
    gl::DepthMask(GL_TRUE);

    _lit.Use();
    _lit.Set("uViewProj", viewProj);
    _lit.Set("uLightViewProj", _lightViewProj);
    _lit.Set("uLightDir", _lightDirection);
    _lit.Set("uLightColor", _lightColor);
    _lit.Set("uEye", eye);
    _lit.Set("uShadows", shadows ? 1 : 0);
    _lit.Set("uShadowTexel", glm::vec2(1.0f / kShadowMapSize));
    _lit.Set("uShadowMap", 0);
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, shadows ? _shadowMap.depthTexture() : 0);

    auto drawItem = [&](const Item& item) {
        _lit.Set("uModel", item.model);
        _lit.Set("uNormalMatrix", glm::transpose(glm::inverse(item.model)));
        _lit.Set("uColor", item.color);
        _lit.Set("uEmission", item.emission);
        _lit.Set("uUnlit", item.unlit ? 1 : 0);
        const auto& entry = _meshes.Get(*item.mesh);
        GlMeshCache::Draw(entry);
        ++_stats.drawCalls;
        _stats.triangles += entry.indexCount / 3;
    };
    for (const Item& item : _opaque) drawItem(item);

    DrawGlows(viewProj);
    DrawLines(viewProj, eye);

    // Glass and other see-through surfaces last, far to near, without writing depth.
    for (Item& item : _transparent) item.depth = glm::distance(glm::vec3(item.model[3]), eye);
    std::sort(_transparent.begin(), _transparent.end(),
              [](const Item& a, const Item& b) { return a.depth > b.depth; });
    gl::Enable(GL_BLEND);
    gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl::DepthMask(GL_FALSE);
    _lit.Use();
    for (const Item& item : _transparent) drawItem(item);
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_BLEND);
    gl::BindTexture(GL_TEXTURE_2D, 0);
}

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
            const glm::vec3 next = points[std::min(i + 1, n - 1)];
            const glm::vec3 prev = points[i > 0 ? i - 1 : 0];
            glm::vec3 along = next - prev;
            if (glm::length(along) < 1e-6f) along = glm::vec3(1, 0, 0);
            glm::vec3 side = glm::cross(glm::normalize(along), eye - p);
            side = glm::length(side) < 1e-6f ? glm::vec3(0, 0, 1) : glm::normalize(side);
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

void GlSceneRenderer::DrawGlows(const glm::mat4& viewProj) {
    if (_glows.empty()) return;
    _flat.Use();
    _flat.Set("uViewProj", viewProj);
    _flat.Set("uGlow", 1);
    gl::BindVertexArray(_dynamicVao);
    gl::BindBuffer(GL_ARRAY_BUFFER, _dynamicVbo);
    gl::Enable(GL_BLEND);
    gl::BlendFunc(GL_ONE, GL_ONE);
    gl::DepthMask(GL_FALSE);
    for (const Item& item : _glows) {
        // A soft disc on the ground under the tube, reaching a little past its ends.
        const glm::vec3 centre = glm::vec3(item.model[3]);
        const float reachX = glm::length(glm::vec3(item.model[0])) * 0.9f + 0.6f;
        const float reachZ = glm::length(glm::vec3(item.model[2])) * 0.9f + 0.6f;
        const glm::vec3 ax = glm::normalize(glm::vec3(item.model[0].x, 0, item.model[0].z) +
                                            glm::vec3(1e-6f, 0, 0)) *
                             reachX;
        const glm::vec3 az = glm::normalize(glm::vec3(item.model[2].x, 0, item.model[2].z) +
                                            glm::vec3(0, 0, 1e-6f)) *
                             reachZ;
        const float groundY = centre.y - glm::length(glm::vec3(item.model[1])) * 0.5f - 0.25f;
        const glm::vec3 c{centre.x, groundY, centre.z};
        const glm::vec3 q[4] = {c - ax - az, c + ax - az, c - ax + az, c + ax + az};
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
        _flat.Set("uColor", glm::vec4(glm::vec3(item.color), 1.2f));
        gl::DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        ++_stats.drawCalls;
    }
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_BLEND);
    gl::BindVertexArray(0);
}

}  // namespace cardrive::platform
