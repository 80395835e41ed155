#pragma once
// Meshes in the scene: a filter says which mesh, a renderer with which materials.
//
// Both follow one rule for what they hold: the shared asset is what the scene file names and what
// every user of it sees; asking for "my" mesh or materials to change them makes the component's
// own copies, once, and from then on it draws those.
#include <memory>
#include <vector>

#include "platform/core/object.h"

namespace eng {

class Mesh;
class Material;

class MeshFilter : public Component {
    ENG_TYPE(MeshFilter, Component)
public:
    MeshFilter() = default;
    MeshFilter(const MeshFilter& other);

    const std::shared_ptr<Mesh>& SharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);
    // This filter's own instance, copied from the shared mesh the first time.
    Mesh& GetMesh();
    // The same instance, to hand to a collider.
    const std::shared_ptr<Mesh>& GetMeshInstance();
    const Mesh* DrawnMesh() const { return own_ ? own_.get() : mesh_.get(); }

    static void Reflect(TypeBuilder<MeshFilter>& t);

private:
    std::shared_ptr<Mesh> mesh_;
    std::shared_ptr<Mesh> own_;
};

class MeshRenderer : public Component {
    ENG_TYPE(MeshRenderer, Component)
public:
    MeshRenderer() = default;
    // A clone shares what the original draws and makes its own copies when asked.
    MeshRenderer(const MeshRenderer& other);

    const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return shared_; }
    const std::shared_ptr<Material>& SharedMaterial() const;
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // Assigning replaces what slot `index` draws and forgets this renderer's copy of it.
    void SetSharedMaterial(std::shared_ptr<Material> material, size_t index = 0);

    // This renderer's own copies of every slot, made once and kept.
    const std::vector<std::shared_ptr<Material>>& Materials();
    Material& GetMaterial(size_t index = 0);

    size_t MaterialCount() const { return shared_.size(); }
    const Material* DrawnMaterial(size_t index) const;

    static void Reflect(TypeBuilder<MeshRenderer>& t);

private:
    void MakeOwnCopies();
    std::vector<std::shared_ptr<Material>> shared_;
    std::vector<std::shared_ptr<Material>> own_;  // empty until asked for
};

}  // namespace eng
