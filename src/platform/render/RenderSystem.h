#pragma once

#include "platform/core/FrameSystem.h"
#include "platform/render/Mesh.h"
#include "platform/render/QualitySettings.h"

namespace cardrive::platform {

class World;
class ContentLibrary;

// The render side of the frame: quality levels and the mesh library. Headless runs draw
// nothing; the window back end reads the renderers, cameras, lines and light from the world.
class RenderSystem : public FrameSystem {
  public:
    // The world's render system (the engine composes it); a missing one is reported by name.
    static RenderSystem& Of(World& world);

    // Quality levels from project.json and meshes from the assets folder of the content.
    void Configure(const ContentLibrary& content);

    QualitySettings& quality() { return _quality; }
    MeshLibrary& meshes() { return _meshes; }

  private:
    QualitySettings _quality;
    MeshLibrary _meshes;
};

}  // namespace cardrive::platform
