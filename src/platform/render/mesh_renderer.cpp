/*
 * Lets objects share meshes and materials until one of them asks for its own. Getters that hand
 * out something editable clone the shared asset on first use and keep the clone, and DrawnMaterial
 * prefers that clone over the shared material. Setting a shared asset drops the clone it replaces.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace eng {

ENG_REGISTER(MeshFilter)
ENG_REGISTER(MeshRenderer)

void MeshFilter::Reflect(TypeBuilder<MeshFilter>& t) { t.Field("mesh", &MeshFilter::mesh_); }

// The copy starts out sharing the source's current mesh, its own edited one if there is one, and
// clones it again on its first GetMesh.
MeshFilter::MeshFilter(const MeshFilter& other) : Component(other), mesh_(other.own_ ? other.own_ : other.mesh_) {}

void MeshFilter::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    own_.reset();
}

Mesh& MeshFilter::GetMesh() { return *GetMeshInstance(); }

const std::shared_ptr<Mesh>& MeshFilter::GetMeshInstance() {
    if (!own_) own_ = mesh_ ? std::make_shared<Mesh>(*mesh_) : std::make_shared<Mesh>();
    return own_;
}

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& t) { t.Field("materials", &MeshRenderer::shared_); }

MeshRenderer::MeshRenderer(const MeshRenderer& other) : Component(other), shared_(other.shared_) {
    for (size_t i = 0; i < other.own_.size() && i < shared_.size(); ++i) shared_[i] = other.own_[i];
}

const std::shared_ptr<Material>& MeshRenderer::SharedMaterial() const {
    static const std::shared_ptr<Material> none;
    return shared_.empty() ? none : shared_.front();
}

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    shared_ = std::move(materials);
    own_.clear();
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material, size_t index) {
    // Setting index 2 on an empty list makes three slots, with 0 and 1 null.
    if (shared_.size() <= index) shared_.resize(index + 1);
    shared_[index] = std::move(material);
    if (index < own_.size()) own_[index].reset();
}

// Fills only the slots that lack a clone, so earlier edits survive. A null slot gets a default
// material, and textures stay shared because a Material holds them by pointer.
void MeshRenderer::MakeOwnCopies() {
    own_.resize(shared_.size());
    for (size_t i = 0; i < shared_.size(); ++i)
        if (!own_[i]) own_[i] = shared_[i] ? std::make_shared<Material>(*shared_[i]) : std::make_shared<Material>();
}

const std::vector<std::shared_ptr<Material>>& MeshRenderer::Materials() {
    MakeOwnCopies();
    return own_;
}

Material& MeshRenderer::GetMaterial(size_t index) {
    if (shared_.size() <= index) shared_.resize(index + 1);
    MakeOwnCopies();
    return *own_[index];
}

const Material* MeshRenderer::DrawnMaterial(size_t index) const {
    if (index < own_.size() && own_[index]) return own_[index].get();
    return index < shared_.size() ? shared_[index].get() : nullptr;
}

}  // namespace eng
