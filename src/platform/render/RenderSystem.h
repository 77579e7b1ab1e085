#pragma once

#include "platform/core/FrameSystem.h"
#include "platform/render/Mesh.h"
#include "platform/render/QualitySettings.h"

namespace cardrive::platform {

class World;

// The render side of the frame: quality levels and the mesh library. Headless runs draw
// nothing; the window back end reads the renderers, cameras, lines and light from the world.
class RenderSystem : public FrameSystem {
public:
    static RenderSystem& Of(World& world);

    QualitySettings& quality() { return _quality; }
    MeshLibrary& meshes() { return _meshes; }

private:
    QualitySettings _quality;
    MeshLibrary _meshes;
};

}  // namespace cardrive::platform
