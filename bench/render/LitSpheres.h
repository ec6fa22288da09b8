#pragma once
// The render benchmarks' 3D scene: a camera, a sun and 100 lit spheres of 480 triangles in four
// colours, in the active scene. The returned holder owns the mesh and the materials the
// renderers point at; keep it alive while the scene renders.
#include <memory>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"

namespace bench {

struct LitSpheres {
  std::unique_ptr<engine::Mesh> sphere;
  engine::Material materials[4];
};

inline std::unique_ptr<LitSpheres> BuildLitSpheres() {
  using namespace engine;
  auto held = std::make_unique<LitSpheres>();
  GameObject* camObj = GameObject::Create("Main Camera");
  camObj->tag = "MainCamera";
  camObj->AddComponent<Camera>();
  camObj->transform()->SetPosition({0, 0, -16});
  GameObject::Create("Sun")->AddComponent<Light>()->transform()->SetRotation(
      Quaternion::Euler(50, -30, 0));
  held->sphere = Primitives::Sphere(0.5f, 24, 11);  // 480 triangles
  const Color colours[4] = {Color::red(), Color::green(), Color::blue(), Color::yellow()};
  for (int i = 0; i < 4; ++i) held->materials[i].SetColor("_Color", colours[i]);
  for (int i = 0; i < 100; ++i) {
    GameObject* go = GameObject::Create("Ball");
    go->transform()->SetPosition({static_cast<float>(i % 10) * 1.6f - 7.2f,
                                  static_cast<float>(i / 10) * 0.9f - 4.0f,
                                  static_cast<float>(i % 7)});
    go->AddComponent<MeshFilter>()->SetSharedMesh(held->sphere.get());
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(&held->materials[i % 4]);
  }
  return held;
}

}  // namespace bench
