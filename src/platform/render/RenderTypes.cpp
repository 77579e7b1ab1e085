/*
 * Adds the render types to the registry under the names written here, Material as a record and the
 * rest as components; data that names a type must use the same string.
 */
#include "platform/render/RenderTypes.h"

#include "platform/data/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace cardrive::platform {

void RegisterRenderTypes(TypeRegistry& registry) {
    registry.RegisterRecord<Material>("Material");
    registry.RegisterComponent<MeshRenderer>("MeshRenderer");
    registry.RegisterComponent<Camera>("Camera");
    registry.RegisterComponent<LineRenderer>("LineRenderer");
    registry.RegisterComponent<Light>("Light");
}

}  // namespace cardrive::platform
