#pragma once

#include "platform/core/ComponentRegistry.h"
#include "platform/core/FrameSystem.h"
#include "platform/render/Mesh.h"
#include "platform/render/QualitySettings.h"

namespace cardrive::platform {

class World;
class ContentLibrary;
class MeshRenderer;
class LineRenderer;
class Camera;
class Light;

// The render side of the frame: quality levels, the mesh library, and the renderers, lines,
// cameras and lights that are enabled on active objects (they join and leave as they are
// enabled and disabled). Headless runs draw nothing; the window back end reads the lists,
// in hierarchy order, instead of walking the world.
class RenderSystem : public FrameSystem {
  public:
    // The world's render system (the engine composes it); a missing one is reported by name.
    static RenderSystem& Of(World& world);

    // Quality levels from project.json and meshes from the assets folder of the content.
    void Configure(const ContentLibrary& content);

    QualitySettings& quality() { return _quality; }
    MeshLibrary& meshes() { return _meshes; }

    ComponentRegistry<MeshRenderer>& meshRenderers() { return _meshRenderers; }
    ComponentRegistry<LineRenderer>& lineRenderers() { return _lineRenderers; }
    ComponentRegistry<Camera>& cameras() { return _cameras; }
    ComponentRegistry<Light>& lights() { return _lights; }

  private:
    QualitySettings _quality;
    MeshLibrary _meshes;
    ComponentRegistry<MeshRenderer> _meshRenderers;
    ComponentRegistry<LineRenderer> _lineRenderers;
    ComponentRegistry<Camera> _cameras;
    ComponentRegistry<Light> _lights;
};

}  // namespace cardrive::platform
