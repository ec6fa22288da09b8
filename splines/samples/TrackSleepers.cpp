/*
 * Shows a spline as a row of box objects under one holder. Spline updates only set a flag, and the
 * next Update rebuilds everything once, however many updates came in between.
 */
#include "splines/samples/TrackSleepers.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "splines/DistanceDataClass.h"
#include "splines/SplineCreationClass.h"

namespace Tarnwick {

void TrackSleepers::AddTo(Tarnwick::Bendara& target, engine::Mesh* mesh,
                          engine::Material* material) {
  if (!mesh) return;
  auto* sleepers = target.gameObject()->AddComponent<TrackSleepers>();
  // These fields are filled in after the component is added, which works because Build waits for
  // Update and is not run from OnEnable.
  sleepers->spline = &target;
  sleepers->mesh = mesh;
  sleepers->material = material;
}

void TrackSleepers::OnEnable() {
  // The handler ignores which node changed, so an update of another spline also causes a rebuild.
  Subscribe(SplineCreationClass::Update_Spline, &TrackSleepers::OnSplineUpdated);
  dirty_ = true;
}

void TrackSleepers::Update() {
  if (dirty_) Build();
}

void TrackSleepers::Build() {
  dirty_ = false;
  if (!spline) spline = GetComponent<Tarnwick::Bendara>();
  Tarnwick::Bendara* source = spline.get();
  if (!source || !mesh || spacing <= 0) return;
  if (engine::GameObject* old = holder_.get()) engine::Object::DestroyImmediate(old);
  engine::GameObject* holder = engine::GameObject::Create("Sleepers", gameObject()->scene());
  holder_ = holder;
  count_ = 0;
  for (auto [key, branch] : source->BendaraData.DictBranches) {
    if (branch.Vertices.size() < 2) continue;
    // This counts gaps, and the loop places one sleeper more. A length of 10 at spacing 1.6 gives
    // 6 gaps and 7 sleepers about 1.67 apart, so both ends are covered; a branch shorter than the
    // spacing still gets two.
    const int n = std::max(1, static_cast<int>(std::floor(branch.Length / spacing)));
    for (int i = 0; i <= n; ++i) {
      const DistanceData at = DistanceDataClass::DataExtraction(branch, branch.Length * i / n);
      engine::GameObject* go = engine::GameObject::Create("Sleeper", gameObject()->scene());
      go->transform()->SetParent(holder->transform(), false);
      go->transform()->SetPositionAndRotation(at.Position, at.Rotation);
      go->transform()->SetLocalScale(size);
      go->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh.get());
      go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material.get());
      ++count_;
    }
  }
}

}  // namespace Tarnwick
