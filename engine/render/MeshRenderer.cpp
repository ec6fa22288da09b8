/*
 * Keeps each renderer's material slots beside a parallel list saying which slots hold the
 * renderer's own copies. The shared setters mark slots with -1, while material() and materials()
 * go through InstanceFor, which copies a slot's material on first use. OnEnable and OnDisable
 * maintain one list for the whole program, which enabledRenderers() reads.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"

namespace engine {

namespace {
std::vector<Ref<MeshRenderer>>& Enabled() {
  static std::vector<Ref<MeshRenderer>> renderers;
  return renderers;
}
}  // namespace

MeshRenderer::~MeshRenderer() = default;

Material* MeshRenderer::sharedMaterial() const {
  return materials_.empty() ? nullptr : materials_[0].get();
}

void MeshRenderer::SetSharedMaterial(Material* m) {
  if (materials_.empty()) {
    materials_.push_back(m);
    // Both vectors must keep the same length, because InstanceFor indexes them with the same slot
    // number.
    instanceSlots_.push_back(-1);
  } else {
    materials_[0] = m;
    instanceSlots_[0] = -1;
  }
}

std::vector<Material*> MeshRenderer::sharedMaterials() const {
  std::vector<Material*> out;
  for (const auto& m : materials_) out.push_back(m.get());
  return out;
}

void MeshRenderer::SetSharedMaterials(const std::vector<Material*>& materials) {
  materials_.assign(materials.begin(), materials.end());
  instanceSlots_.assign(materials.size(), -1);
}

Material* MeshRenderer::InstanceFor(size_t slot) {
  // The index alone is not enough: the copy is reused only while the slot still points at it,
  // otherwise a new one is made.
  if (instanceSlots_[slot] >= 0 &&
      materials_[slot].get() == owned_[static_cast<size_t>(instanceSlots_[slot])].get())
    return materials_[slot].get();
  Material* shared = materials_[slot].get();
  auto copy =
      shared ? std::make_unique<Material>(*shared) : std::make_unique<Material>(ShaderKind::Lit);
  copy->name = (shared ? shared->name : std::string("Default-Material")) + " (Instance)";
  // Earlier copies stay alive: code may still hold them.
  owned_.push_back(std::move(copy));
  // The index stays valid because owned_ only grows: with two earlier copies, this one is stored
  // as 2.
  instanceSlots_[slot] = static_cast<int>(owned_.size()) - 1;
  materials_[slot] = owned_.back().get();
  return owned_.back().get();
}

Material* MeshRenderer::material() {
  if (materials_.empty()) {
    materials_.emplace_back();
    instanceSlots_.push_back(-1);
  }
  return InstanceFor(0);
}

std::vector<Material*> MeshRenderer::materials() {
  std::vector<Material*> out;
  for (size_t i = 0; i < materials_.size(); ++i) out.push_back(InstanceFor(i));
  return out;
}

bool MeshRenderer::HasInstanceMaterial(int slot) const {
  if (slot < 0 || slot >= static_cast<int>(materials_.size())) return false;
  int idx = instanceSlots_[static_cast<size_t>(slot)];
  return idx >= 0 &&
         materials_[static_cast<size_t>(slot)].get() == owned_[static_cast<size_t>(idx)].get();
}

Material* MeshRenderer::MaterialForSubMesh(int subMesh) const {
  if (materials_.empty() || subMesh < 0) return nullptr;
  // With 2 materials, sub-mesh 5 gives min(5, 1) = 1, the last slot. The empty check above keeps
  // size() - 1 from wrapping round.
  size_t i = std::min(static_cast<size_t>(subMesh), materials_.size() - 1);
  return materials_[i].get();
}

Mesh* MeshRenderer::mesh() const {
  MeshFilter* f = GetComponent<MeshFilter>();
  return f ? f->sharedMesh() : nullptr;
}

Bounds MeshRenderer::bounds() const {
  Mesh* m = mesh();
  // Without a mesh the box has no extent and sits at the object's position.
  if (!m) return Bounds(transform()->position(), Vector3::zero());
  return m->bounds().Transformed(transform()->localToWorldMatrix());
}

void MeshRenderer::OnEnable() { Enabled().push_back(this); }

void MeshRenderer::OnDisable() {
  auto& v = Enabled();
  // Erasing keeps the remaining renderers in enabling order and also sweeps out references that
  // have become null.
  v.erase(std::remove_if(v.begin(), v.end(),
                         [this](const Ref<MeshRenderer>& r) { return !r || r.get() == this; }),
          v.end());
}

std::vector<MeshRenderer*> MeshRenderer::enabledRenderers() {
  std::vector<MeshRenderer*> out;
  for (const auto& r : Enabled())
    if (r) out.push_back(r.get());
  return out;
}

}  // namespace engine
