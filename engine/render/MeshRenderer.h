#pragma once
// Draws the mesh of the MeshFilter on the same object: sub-mesh i with material i (the last
// material repeats for extra sub-meshes). Materials are shared assets until material() or
// materials() is called: then this renderer gets its own copies, carrying every property the
// shared material had at that moment, and later changes to the shared material no longer reach
// it.
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"

namespace engine {

class Mesh;

class MeshRenderer : public Behaviour {
 public:
  ~MeshRenderer() override;

  // First material slot (none when there are no materials).
  Material* sharedMaterial() const;
  void SetSharedMaterial(Material* m);
  std::vector<Material*> sharedMaterials() const;
  void SetSharedMaterials(const std::vector<Material*>& materials);

  // This renderer's own copy of the first material, made on first use. Without any material a
  // default lit material is made.
  Material* material();
  // Own copies of every slot, made on first use per slot.
  std::vector<Material*> materials();
  // True once slot i has been replaced by this renderer's copy.
  bool HasInstanceMaterial(int slot) const;

  // Material drawing sub-mesh `subMesh`, or none.
  Material* MaterialForSubMesh(int subMesh) const;
  // The mesh of the MeshFilter beside this renderer, or none.
  Mesh* mesh() const;
  // World-space box around the mesh.
  Bounds bounds() const;

  void OnEnable() override;
  void OnDisable() override;
  template <class Archive> void Reflect(Archive& a) {
    a("materials", materials_);
    if constexpr (Archive::kLoading) instanceSlots_.assign(materials_.size(), -1);
  }
  // Renderers that are enabled and active, in the order they were enabled.
  static std::vector<MeshRenderer*> enabledRenderers();

 private:
  Material* InstanceFor(size_t slot);
  std::vector<Ref<Material>> materials_;
  std::vector<std::unique_ptr<Material>> owned_;  // copies made by this renderer
  std::vector<int> instanceSlots_;                // slot -> index into owned_, -1 if shared
};

}  // namespace engine
