/*
 * Keeps one material per slot and swaps shared assets for private copies on demand. The first mesh
 * lookup fills the slots the data left out and caches the result until the name changes. Asking
 * for own materials replaces each shared slot with a copy recorded in _copies, and later requests
 * recognise that copy by pointer and return it again. Slots must be filled before copies are asked
 * for, because only existing slots are copied.
 */
#include "platform/render/MeshRenderer.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderSystem.h"

namespace cardrive::platform {

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& type) {
    type.Field("mesh", &MeshRenderer::_mesh)
        .Field("materials", &MeshRenderer::_materials)
        .Field("castShadows", &MeshRenderer::_castShadows);
}

std::shared_ptr<const Material> MeshRenderer::sharedMaterial() const {
    return _materials.empty() ? nullptr : _materials.front();
}

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<const Material>> materials) {
    _materials = std::move(materials);
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<const Material> material) {
    // Only slot 0 changes: {A, B} given C becomes {C, B}. With no slots yet this creates slot 0,
    // so a later mesh lookup leaves that slot alone.
    if (_materials.empty()) {
        _materials.push_back(std::move(material));
    } else {
        _materials.front() = std::move(material);
    }
}

bool MeshRenderer::OwnsMaterial(const Material* material) const {
    return material && std::any_of(_copies.begin(), _copies.end(),
                                   [material](const auto& c) { return c.get() == material; });
}

std::shared_ptr<Material> MeshRenderer::OwnCopy(std::size_t slot) {
    // This is a reference into the slot, so the copy and its name must be made before the slot is
    // overwritten below.
    const std::shared_ptr<const Material>& current = _materials[slot];
    for (const auto& copy : _copies) {
        // Two slots that share asset A still get separate copies, since the second slot holds A
        // and not the first slot's copy.
        if (copy == current) return copy;
    }
    // An empty slot gets a default material, so the caller never receives null for an existing
    // slot.
    auto copy = current ? std::make_shared<Material>(*current) : std::make_shared<Material>();
    copy->SetName((current ? current->name() : std::string("Default")) + " (Instance)");
    _copies.push_back(copy);
    // The slot must hold the copy before the sweep below, or the sweep would drop the new copy as
    // unused.
    _materials[slot] = copy;
    // Copies no slot uses any more are dropped, so repeated hand-backs do not pile up.
    _copies.erase(std::remove_if(_copies.begin(), _copies.end(),
                                 [this](const auto& c) {
                                     return std::find(_materials.begin(), _materials.end(), c) ==
                                            _materials.end();
                                 }),
                  _copies.end());
    return copy;
}

std::vector<std::shared_ptr<Material>> MeshRenderer::materials() {
    std::vector<std::shared_ptr<Material>> result;
    result.reserve(_materials.size());
    for (std::size_t i = 0; i < _materials.size(); ++i) result.push_back(OwnCopy(i));
    return result;
}

std::shared_ptr<Material> MeshRenderer::material() {
    if (_materials.empty()) return nullptr;
    return OwnCopy(0);
}

void MeshRenderer::SetMaterials(const std::vector<std::shared_ptr<Material>>& materials) {
    _materials.assign(materials.begin(), materials.end());
}

void MeshRenderer::Awake() {
    // Resolving now gives the model's materials to the slots before any tune asks for them.
    // A world without drawing (some tests) has no meshes to resolve.
    if (world().GetSystem<RenderSystem>()) mesh();
}

void MeshRenderer::SetMeshName(std::string mesh) {
    _mesh = std::move(mesh);
    // The slots stay as they are; the next lookup only adds those the new mesh has beyond them.
    _resolved = nullptr;
}

const Mesh& MeshRenderer::mesh() {
    if (_resolved) return *_resolved;
    // The address is kept across frames, so the library must not move or free a mesh it has handed
    // out.
    _resolved = &RenderSystem::Of(world()).meshes().Get(_mesh);
    // Starts after the slots already present: one material from the data and three in the mesh
    // fills slots 1 and 2 and keeps slot 0.
    for (std::size_t i = _materials.size(); i < _resolved->materials.size(); ++i) {
        _materials.push_back(_resolved->materials[i]);
    }
    return *_resolved;
}

void MeshRenderer::JoinFrameLists() {
    // A world without a render system (some tests) draws nothing.
    if (auto* render = world().GetSystem<RenderSystem>())
        render->meshRenderers().Join(this, _drawSlot);
}

void MeshRenderer::LeaveFrameLists() {
    if (auto* render = world().GetSystem<RenderSystem>()) render->meshRenderers().Leave(_drawSlot);
}

}  // namespace cardrive::platform
