/*
 * Finds a world's render system and feeds it project content: the quality levels and the folder
 * for meshes.
 */
#include "platform/render/RenderSystem.h"

#include <memory>

#include "platform/core/World.h"
#include "platform/data/ContentLibrary.h"

namespace cardrive::platform {

RenderSystem& RenderSystem::Of(World& world) {
    return world.RequireSystem<RenderSystem>("RenderSystem");
}

void RenderSystem::Configure(const ContentLibrary& content) {
    // The path only names the source in messages; the levels come from the text.
    _quality.LoadFromProjectJson(content.ProjectText(), content.FullPath("project.json"));
    _meshes.SetAssetsDirectory(content.Root());
}

}  // namespace cardrive::platform
