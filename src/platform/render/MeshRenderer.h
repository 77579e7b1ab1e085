#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/data/TypeRegistry.h"
#include "platform/render/Material.h"

namespace cardrive::platform {

struct Mesh;

// Draws a mesh with one material per slot. Slots hold shared material assets until someone
// asks for materials(): then each shared slot is replaced by a copy that belongs to this
// renderer alone, so changing it never alters the asset or another renderer.
// A mesh from a model file ("models/<file>.glb#<node>") has one slot per sub-mesh; slots the
// data leaves out take the model's own materials.
// Data fields: "mesh" (a primitive name, "meshes/<file>.json" or a model node), "materials"
// (list of "asset:<material key>"), "castShadows".
class MeshRenderer : public Component {
  public:
    static void Reflect(TypeBuilder<MeshRenderer>& type);
    void Awake() override;

    // What the slots hold now (assets, or this renderer's copies once made).
    const std::vector<std::shared_ptr<const Material>>& sharedMaterials() const {
        return _materials;
    }
    std::shared_ptr<const Material> sharedMaterial() const;
    void SetSharedMaterials(std::vector<std::shared_ptr<const Material>> materials);
    void SetSharedMaterial(std::shared_ptr<const Material> material);

    // This renderer's own copies, one per slot, made on first request; changes to them show
    // at once. Hand an edited list back with SetMaterials.
    std::vector<std::shared_ptr<Material>> materials();
    // The first own copy; null when the renderer has no slot.
    std::shared_ptr<Material> material();
    void SetMaterials(const std::vector<std::shared_ptr<Material>>& materials);

    // Whether a slot's material is a copy owned by this renderer.
    bool OwnsMaterial(const Material* material) const;

    const std::string& meshName() const { return _mesh; }
    void SetMeshName(std::string mesh);
    bool castShadows() const { return _castShadows; }
    void SetCastShadows(bool cast) { _castShadows = cast; }
    // The mesh from the render system's library.
    const Mesh& mesh();

  private:
    // Joins (and leaves) the render system's list of what the window draws.
    void JoinFrameLists() override;
    void LeaveFrameLists() override;
    RegistrySlot _drawSlot;
    std::shared_ptr<Material> OwnCopy(std::size_t slot);

    std::string _mesh = "box";
    const Mesh* _resolved = nullptr;  // the library's mesh for _mesh, once looked up
    std::vector<std::shared_ptr<const Material>> _materials;
    std::vector<std::shared_ptr<Material>> _copies;  // the copies this renderer made
    bool _castShadows = true;
};

}  // namespace cardrive::platform
